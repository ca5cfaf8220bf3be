#pragma once
// A section over a table of rows whose flags and ranges a test sets at will, and the generated
// artwork in the image and font caches for a test's lifetime.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "model/Section.h"
#include "model/StringConverter.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {

// Texts "v<value>" with a long form "value <value>"; parsing reads the digits after a "v".
class TableConverter : public IStringConverter {
public:
  std::string Format(std::int32_t value) const override {
    const std::string shortText = "v" + std::to_string(value);
    return shortText + '\0' + "value " + std::to_string(value) + '\0';
  }
  std::int32_t Parse(const char* text) const override { return text && text[0] == 'v' ? std::atoi(text + 1) : -1000; }
  std::pair<std::int32_t, std::int32_t> Range() const override { return {0, 0}; }
};

// A section over a table of rows: every put is stored and notified at once, as the sections do on
// the main thread; flags and ranges change only through the test.
class TableSection : public ISection {
public:
  struct Row {
    PARAMDESC desc{};
    int value = 0;
    std::string text;
  };

  Row& Add(int id, int min, int max, int value, std::uint32_t flags = 0, PTYPE type = 5) {
    Row& row = m_rows[id];
    row.desc.name = "";
    row.desc.unit = "";
    row.desc.format = "";
    row.desc.id = id;
    row.desc.ptype = type;
    row.desc.minValue = min;
    row.desc.maxValue = max;
    row.desc.defaultValue = min;
    row.desc.flags = flags;
    row.desc.converter = &m_converter;
    row.value = value;
    return row;
  }
  Row& At(int id) { return m_rows.at(id); }
  // Changes a row's description and tells the sinks, as a section whose properties changed.
  void SetProps(int id, int min, int max, std::uint32_t flags) {
    Row& row = At(id);
    row.desc.minValue = min, row.desc.maxValue = max, row.desc.flags = flags;
    for (ISectionSink* sink : std::set<ISectionSink*>(m_sinks)) sink->OnSectionParamPropsChanged(this, id);
  }
  void Reinitialize() {
    for (ISectionSink* sink : std::set<ISectionSink*>(m_sinks)) sink->OnSectionReinitialized(this);
  }
  const std::set<ISectionSink*>& Sinks() const { return m_sinks; }
  std::vector<std::pair<int, int>> puts;  // (id, value) of every put that was taken

  bool AdviseSink(ISectionSink* sink) override { return sink && m_sinks.insert(sink).second; }
  bool UnadviseSink(ISectionSink* sink) override { return m_sinks.erase(sink) != 0; }
  unsigned GetParamCount() const override { return static_cast<unsigned>(m_rows.size()); }
  int GetParamIDByIndex(unsigned) const override { return -1; }
  unsigned GetIndexByParamID(int id) const override { return m_rows.count(id) ? 0u : kNoIndex; }
  bool GetParamDescByIndex(unsigned, PARAMDESC*) const override { return false; }
  bool GetParamDesc(int id, PARAMDESC* out) const override {
    const auto it = m_rows.find(id);
    if (it == m_rows.end()) return false;
    *out = it->second.desc;
    return true;
  }
  int GetParamI(int id) const override {
    const auto it = m_rows.find(id);
    return it == m_rows.end() ? 0 : it->second.value;
  }
  int GetParamI_AvoidToCallISectionsPrepareParamDesc(int id) const override { return GetParamI(id); }
  int PutParamI(int id, int value) override { return PutParamIEx(id, value, kPutAll, eChgSourceEditor); }
  int PutParamIEx(int id, int value, unsigned, eChgSource) override {
    const auto it = m_rows.find(id);
    if (it == m_rows.end() || (it->second.desc.flags & kParamFlagsLocked)) return 0;
    it->second.value = std::clamp(value, it->second.desc.minValue, it->second.desc.maxValue);
    puts.emplace_back(id, it->second.value);
    for (ISectionSink* sink : std::set<ISectionSink*>(m_sinks)) sink->OnSectionParamChanged(this, id);
    return it->second.value;
  }
  std::string GetParamS(int id) const override {
    const auto it = m_rows.find(id);
    return it == m_rows.end() ? std::string() : it->second.text;
  }
  std::string PutParamS(int id, const char* text) override { return PutParamSEx(id, text, kPutAll, eChgSourceEditor); }
  std::string PutParamSEx(int id, const char* text, unsigned, eChgSource) override {
    Row& row = At(id);
    row.text = text;
    for (ISectionSink* sink : std::set<ISectionSink*>(m_sinks)) sink->OnSectionParamChanged(this, id);
    return row.text;
  }
  unsigned RawSize() const override { return 0; }
  unsigned RawGet(void*, unsigned, unsigned) const override { return 0; }
  unsigned RawPut(const void*, unsigned, unsigned) override { return 0; }

private:
  std::map<int, Row> m_rows;
  std::set<ISectionSink*> m_sinks;
  TableConverter m_converter;
};

// The artwork registered and both caches made for the test's lifetime.
class ArtworkScope {
public:
  ArtworkScope() {
    EXPECT_TRUE(HfcRegisterArtworkResources());
    EXPECT_TRUE(ResourceManager::Initialize());
    EXPECT_TRUE(FontManager::Initialize());
  }
  ~ArtworkScope() {
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
  }
};

}  // namespace Z6200::test
