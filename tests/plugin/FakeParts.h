#pragma once
// Fakes of the parts the plug-in object wires together (remote synthesizer, editor, option-board
// stream, editor caches) and of a host callback. Every fake writes what happens to it, with the
// calling thread, into one shared log, so tests can check orders and threads across them.

#include "platform/RunLoop.h"
#include "plugin/Z62Vst.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

struct PartsLog {
    struct Entry {
        std::string what;
        std::thread::id thread;
    };
    mutable std::mutex mutex;
    std::vector<Entry> entries;

    void Add(std::string what)
    {
        std::lock_guard lock(mutex);
        entries.push_back({std::move(what), std::this_thread::get_id()});
    }
    std::vector<std::string> Names() const
    {
        std::lock_guard lock(mutex);
        std::vector<std::string> names;
        for (const Entry& e : entries)
            names.push_back(e.what);
        return names;
    }
    std::thread::id ThreadOf(const std::string& what) const
    {
        std::lock_guard lock(mutex);
        for (const Entry& e : entries)
            if (e.what == what)
                return e.thread;
        return {};
    }
    void Clear()
    {
        std::lock_guard lock(mutex);
        entries.clear();
    }
};

class FakeRemoteSynth : public Z6200::IRemoteSynth {
public:
    FakeRemoteSynth(PartsLog& log, bool connectThrows, bool disconnectThrows)
        : m_log(log), m_connectThrows(connectThrows), m_disconnectThrows(disconnectThrows)
    {
        m_log.Add("synth created");
    }
    ~FakeRemoteSynth() override { m_log.Add("synth deleted"); }

    bool AdviseSink(Z6200::IRemoteSynthSink* s) override
    {
        sink = s;
        m_log.Add("AdviseSink");
        return true;
    }
    bool UnadviseSink(Z6200::IRemoteSynthSink*) override
    {
        sink = nullptr;
        m_log.Add("UnadviseSink");
        return true;
    }
    bool SetRTMIDISink(Z6200::IRTMIDISink* s) override
    {
        m_log.Add(s ? "SetRTMIDISink" : "SetRTMIDISink null");
        return true;
    }
    bool Connect(bool standalone, bool synchronise) override
    {
        m_log.Add(std::string("Connect ") + (standalone ? "1" : "0") + (synchronise ? "1" : "0"));
        if (m_connectThrows)
            throw std::runtime_error("no port");
        if (modalConnect) {
            // Like a progress window: runs the loop until a few passes after the disconnect (a
            // transfer notices it only when its current request ends), then uses itself again.
            RunLoop* loop = RunLoop::Current();
            auto tick = loop->AddTimer(std::chrono::milliseconds(1), [] {});
            int passesAfter = 0;
            loop->RunUntil([&] { return disconnected.load() && ++passesAfter > 5; });
            loop->RemoveTimer(tick);
            m_log.Add("Connect returned");
        }
        return true;
    }
    void Disconnect() override
    {
        disconnected = true;
        m_log.Add("Disconnect");
        if (m_disconnectThrows)
            throw std::runtime_error("port vanished");
    }
    Z6200::eMode GetMode() const override { return Z6200::eMode(mode); }
    Z6200::eMode PutMode(Z6200::eMode m) override
    {
        mode = int(m);
        return m;
    }
    bool SetLatency() override
    {
        m_log.Add("SetLatency");
        return true;
    }
    void SetCpuLoad() override { m_log.Add("SetCpuLoad"); }

    Z6200::IRemoteSynthSink* sink = nullptr;
    int mode = 0x102;
    bool modalConnect = false;
    std::atomic<bool> disconnected{false};

private:
    PartsLog& m_log;
    bool m_connectThrows;
    bool m_disconnectThrows;
};

class FakeEditor : public AEffEditor, public IZ62VstEditor {
public:
    FakeEditor(AudioEffect* effect, PartsLog& log, bool initializes)
        : AEffEditor(effect), m_log(log), m_initializes(initializes)
    {
    }
    ~FakeEditor() override { m_log.Add("editor deleted"); }
    AEffEditor* GetVstEditor() override { return this; }
    bool Initialize() override
    {
        m_log.Add("editor Initialize");
        if (m_initializes)
            m_effect->setEditor(this);
        return m_initializes;
    }
    void Uninitialize() override { m_log.Add("editor Uninitialize"); }
    void idle() override { m_log.Add("editor idle"); }

private:
    PartsLog& m_log;
    bool m_initializes;
};

class FakeStream : public IOPBFWFsConvertManager {
public:
    explicit FakeStream(PartsLog& log) : m_log(log) {}
    ~FakeStream() override { m_log.Add("stream deleted"); }
    void EnableFsConv() override { m_log.Add("EnableFsConv"); }
    void DisableFsConv() override { m_log.Add("DisableFsConv"); }
    void prepareToPlay(double rate, int block) override
    {
        m_log.Add("prepareToPlay " + std::to_string(int(rate)) + " " + std::to_string(block));
    }
    void releaseResources() override { m_log.Add("releaseResources"); }

private:
    PartsLog& m_log;
};

class FakeParts : public IZ62VstParts {
public:
    PartsLog log;
    bool cachesInitialize = true;
    bool withSynth = true;
    bool withEditor = true;
    bool editorInitializes = true;
    bool connectThrows = false;
    bool disconnectThrows = false;
    bool modalConnect = false;
    bool streamThrows = false;
    FakeRemoteSynth* synth = nullptr;
    SOPBFWStreamParams streamParams{};

    bool InitializeCaches() override
    {
        log.Add("InitializeCaches");
        return cachesInitialize;
    }
    void UninitializeCaches() override { log.Add("UninitializeCaches"); }
    Z6200::IRemoteSynth* CreateRemoteSynth(AudioEffect*) override
    {
        synth = withSynth ? new FakeRemoteSynth(log, connectThrows, disconnectThrows) : nullptr;
        if (synth)
            synth->modalConnect = modalConnect;
        return synth;
    }
    IZ62VstEditor* CreateEditor(AudioEffect* effect, Z6200::IRemoteSynth*) override
    {
        return withEditor ? new FakeEditor(effect, log, editorInitializes) : nullptr;
    }
    IOPBFWFsConvertManager* CreateStream(const SOPBFWStreamParams& params) override
    {
        log.Add("CreateStream");
        streamParams = params;
        if (streamThrows)
            throw std::runtime_error("no device");
        return new FakeStream(log);
    }
};

// A host callback with the product string and vendor version a test sets; counts its calls.
struct FakeVstHost {
    intptr_t vstVersion = 2400;
    std::string product = "Test Host";
    int32_t vendorVersion = 1;
    std::mutex mutex;
    std::vector<int32_t> opcodes;

    static inline FakeVstHost* current = nullptr;
    static intptr_t Callback(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float)
    {
        FakeVstHost* host = current;
        {
            std::lock_guard lock(host->mutex);
            host->opcodes.push_back(opcode);
        }
        switch (opcode) {
        case audioMasterVersion: return host->vstVersion;
        case audioMasterGetProductString:
            if (ptr)
                std::snprintf(static_cast<char*>(ptr), 64, "%s", host->product.c_str());
            return 1;
        case audioMasterGetVendorVersion: return host->vendorVersion;
        default: return 0;
        }
    }
    int Count(int32_t opcode)
    {
        std::lock_guard lock(mutex);
        int n = 0;
        for (int32_t op : opcodes)
            n += op == opcode ? 1 : 0;
        return n;
    }
};
