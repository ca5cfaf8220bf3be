// Preloaded into j7-simsynth by its test: the first thread the main thread starts once the socket file
// exists (the thread that accepts connections) starts as usual, and the main thread then waits until the
// test closes the pipe whose reading end J7_HOLD_FD names. Whatever the program does after it begins to
// serve waits meanwhile, so the test sees what a program connecting at once would see.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

typedef int (*CreateProc)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static CreateProc g_next;
static int g_held;  // main thread

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
  // Threads of the program start threads too: the lookup is published atomically.
  CreateProc next = __atomic_load_n(&g_next, __ATOMIC_ACQUIRE);
  if (!next) {
    next = (CreateProc)dlsym(RTLD_NEXT, "pthread_create");
    __atomic_store_n(&g_next, next, __ATOMIC_RELEASE);
  }
  const int result = next(thread, attributes, start, argument);
  if (result != 0 || gettid() != getpid() || g_held) return result;
  const char* socketPath = getenv("J7_HOLD_AFTER_SOCKET");
  const char* fd = getenv("J7_HOLD_FD");
  struct stat info;
  if (socketPath && fd && stat(socketPath, &info) == 0) {
    g_held = 1;
    char byte;
    while (read(atoi(fd), &byte, 1) < 0 && errno == EINTR) {
    }
  }
  return result;
}
