#pragma once
// The plug-in object in process with fake parts and a fake host callback, closed the way a host
// closes it.

#include "FakeParts.h"
#include "PrivateLockFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Closes the plug-in the way a host does (through the record) unless the test did.
struct PluginCloser {
    void operator()(AEffect* e) const
    {
        if (e)
            e->dispatcher(e, effClose, 0, 0, nullptr, 0);
    }
};
using PluginPtr = std::unique_ptr<AEffect, PluginCloser>;

inline Z62Vst* ObjectOf(AEffect* e) { return static_cast<Z62Vst*>(static_cast<AudioEffect*>(e->object)); }

class PluginObject : public ::testing::Test {
protected:
    PluginObject() { FakeVstHost::current = &host; }
    ~PluginObject() override { FakeVstHost::current = nullptr; }

    PluginPtr Open(const SZ62VstIdentity& identity = kJ7EditorIdentity)
    {
        return PluginPtr(Z62VstPluginMain(&FakeVstHost::Callback, identity, parts));
    }
    // Waits until everything posted to the message thread so far has run.
    static void Settle(AEffect* e)
    {
        ObjectOf(e)->RunOnMessageThread([] {});
    }
    std::string Text(AEffect* e, int32_t opcode, int32_t index = 0)
    {
        char buffer[256] = {};
        e->dispatcher(e, opcode, index, 0, buffer, 0);
        return buffer;
    }

    FakeVstHost host;
    FakeParts parts;
};
