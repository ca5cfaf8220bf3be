#pragma once
// What the editor window hands host parameter changes to.
//
// Main (GUI) thread only.

class CParamListener {
public:
  virtual ~CParamListener() = default;
  virtual void OnSetParameter(long index, float value) = 0;
};
