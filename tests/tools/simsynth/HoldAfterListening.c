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

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
  static CreateProc next;
  static int held;
  if (!next) next = (CreateProc)dlsym(RTLD_NEXT, "pthread_create");
  const int result = next(thread, attributes, start, argument);
  const char* socketPath = getenv("J7_HOLD_AFTER_SOCKET");
  const char* fd = getenv("J7_HOLD_FD");
  struct stat info;
  if (result == 0 && !held && socketPath && fd && gettid() == getpid() && stat(socketPath, &info) == 0) {
    held = 1;
    char byte;
    while (read(atoi(fd), &byte, 1) < 0 && errno == EINTR) {
    }
  }
  return result;
}
