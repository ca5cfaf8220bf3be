/*
 * Walks the system's endpoint lists, classifies endpoints by their maker and model texts, and
 * packs the reference of each match into a key's raw bytes. EndpointFromKey reverses that packing
 * when a port opens. Failed property reads arrive as exceptions, and each caller decides what a
 * failure costs: a skipped endpoint, a shorter name or the end of the listing.
 */
#include "platform/midi/MIDIEndpoints.h"

#include <cstring>

#include "platform/ZWTException.h"

void AppendSynthEndpoints(IMidiSystem& system, bool destinations, std::vector<MIDIDevKey>* keys) {
  if (!keys) return;
  try {
    // One full pass per wanted type yields the order without sorting: with a type-2 endpoint at
    // index 0 and a type-1 at index 1, the keys come out as index 1, then index 0.
    for (const eDevType wanted : devTypeOrderList) {
      const std::size_t count = destinations ? system.GetNumberOfDestinations() : system.GetNumberOfSources();
      for (std::size_t index = 0; index < count; ++index) {
        const MidiEndpointRef endpoint = destinations ? system.GetDestination(index) : system.GetSource(index);
        eDevType type = kDevTypeNone;
        // A zero endpoint means the list shrank after the count was taken.
        if (!endpoint || !isJ7sEndpoint(system, endpoint, &type) || type != wanted) continue;
        const std::string name = getEndPointString(system, endpoint);
        keys->emplace_back(wanted, name.c_str(), &endpoint, static_cast<int>(sizeof endpoint));
      }
    }
  } catch (...) {
    // The listing ends here; what was found stays in the caller's vector.
  }
}

bool isJ7sEndpoint(IMidiSystem& system, MidiEndpointRef endpoint, eDevType* type) {
  *type = kDevTypeNone;
  std::string manufacturer;
  std::string model;
  try {
    manufacturer = getPropertyName(system, endpoint, EMidiProperty::Manufacturer);
    model = getPropertyName(system, endpoint, EMidiProperty::Model);
  } catch (const ZWTException&) {
    return false;
  }
  if (manufacturer == "VELD INC." && model == "J7") {
    *type = kDevTypeSynth;
    return true;
  }
  if (manufacturer == "VELD" && !model.empty() && (model[0] == 'J' || model[0] == '7')) {
    *type = kDevTypeMaker;
    return true;
  }
  return false;
}

std::string getEndPointString(IMidiSystem& system, MidiEndpointRef endpoint) {
  std::string text;
  try {
    MidiDeviceRef device = 0;
    if (const MidiStatus status = system.GetEndpointDevice(endpoint, &device)) throw ZWTMacOSException(status, nullptr);
    // If the endpoint's own name then fails to read, the result is the device name with its
    // trailing colon.
    text = getPropertyName(system, device, EMidiProperty::Name);
    text += ":";
    text += getPropertyName(system, endpoint, EMidiProperty::Name);
  } catch (...) {
    // The text built so far is the name.
  }
  return text;
}

std::string getPropertyName(IMidiSystem& system, MidiObjectRef object, EMidiProperty property) {
  std::string value;
  if (const MidiStatus status = system.GetStringProperty(object, property, &value))
    throw ZWTMacOSException(status, nullptr);
  return value;
}

MidiEndpointRef EndpointFromKey(const MIDIDevKey* key) {
  if (!key) throw ZWTNullException("pdk", nullptr);
  if (!(key->inst.size() >= sizeof(MidiEndpointRef)))
    throw ZWTIfNotException("pdk->inst.size() >= sizeof(MIDIEndpointRef)", nullptr);
  MidiEndpointRef endpoint = 0;
  // Copied bytewise because the vector holds plain bytes; the order matches what
  // AppendSynthEndpoints stored on this machine.
  std::memcpy(&endpoint, key->inst.data(), sizeof endpoint);
  return endpoint;
}
