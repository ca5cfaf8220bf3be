#pragma once
// Coefficient generators of the sample-rate converters: a Kaiser window, a windowed-sinc
// low-pass, and its oversampling variant whose gain restores unit level once the prototype is
// spread over L phases. All arithmetic is in doubles; the converters store floats.

class CKaiserWindowCoeffs {
public:
  CKaiserWindowCoeffs();
  virtual ~CKaiserWindowCoeffs() = default;

  // Recomputes beta and 1 / I0(beta); returns the attenuation.
  virtual double SetSideLobeAttenuation(double attenuationDb);
  // Terms of the I0 series; recomputes 1 / I0(beta).
  virtual int SetBesselFunctionLength(int terms);
  // Sets N, the centre and 1 / (N - 1); beta is kept.
  virtual int SetWindowLength(int length);
  // 0 at and beyond N.
  virtual double GetWindowCoeff(int index);
  virtual void CalcCoeffAlpha();
  virtual void CalcDenomAlpha();
  // I0 by its power series with m terms, k! built as a product of doubles.
  virtual double BesselFunction(double x);

  double Beta() const { return m_beta; }

private:
  double m_centre;
  double m_beta;
  double m_invI0Beta;
  double m_invLengthM1;
  double m_attenuationDb;
  int m_besselTerms;
  int m_length;
};

class CDecimationFilterCoeffs {
public:
  CDecimationFilterCoeffs();
  virtual ~CDecimationFilterCoeffs() = default;

  virtual double SetSideLobeAttenuation(double attenuationDb);
  virtual int SetBesselFunctionLength(int terms);
  virtual int SetFilterLength(int length);
  virtual int SetSampleRate(int rate);
  virtual int SetCutoffFreq(int cutoff);
  // Windowed sinc; exactly g at the centre tap, 0 at and beyond N.
  virtual double GetFilterCoeff(int index);
  virtual double GetDelayOffsetSeconds();
  virtual int GetDelayOffsetSamples();
  virtual void CalcFreqCoeffs();

  const CKaiserWindowCoeffs& Window() const { return m_window; }

private:
  double m_centre;
  double m_gain;
  double m_omega;
  int m_length;
  int m_sampleRate;
  double m_samplePeriod;
  int m_cutoff;
  CKaiserWindowCoeffs m_window;
};

class COversamplingFilterCoeffs : public CDecimationFilterCoeffs {
public:
  // The decimation coefficient times the oversampling factor.
  double GetFilterCoeff(int index) override;
  virtual double SetOversamplingRate(int factor);

private:
  double m_gainFactor = 1.0;
};
