#pragma once

#include "readers/DatasetLetto.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The values of one SSAM vehicle line, as the reader uses them: SAM's plane (Y up), metres,
/// the speed taken as km/h. The text and the binary SSAM readers both reduce a record to this.
struct RigaVeicoloSsam {
    double Tempo = 0;                // s
    int32_t Identificativo = 0;
    std::string_view Chiave;         // the identifier as written, the entry's key
    int32_t Corsia = 0;
    double FrontX = 0, FrontY = 0;   // front point
    double RearX = 0, RearY = 0;     // rear point
    double Lunghezza = 0, Larghezza = 0;
    double Velocita = 0;
    double Accelerazione = 0;
};

/// The smallest raw X and Y over every front and rear point, kept in single precision; they
/// give the shift that puts the smallest X on 10 (on 0 for negative X) and the Y offset.
class MinimiSsam {
public:
    void aggiungi(const RigaVeicoloSsam& riga);
    double offsetX() const;
    double offsetY() const;

private:
    float mX = 1e9f;
    float mY = 1e9f;
};

/// The time step: the difference between the first two times, unchecked. A negative first
/// time is replaced by the next one, and a file with one time has that time as its step.
class PassoSsam {
public:
    /// Feeds the times in file order; true once the step is settled.
    bool tempo(double t);
    double passo() const { return mPasso; }
    double primoTempo() const { return mPrimo; }
    bool vuoto() const { return mTempi == 0; }

private:
    double mPasso = -1;
    double mPrimo = 0;
    size_t mTempi = 0;
};

/// Builds the dataset of an SSAM file from its time and vehicle lines in file order:
/// bucketing, the footprint in the screen frame, then at the end the vertical shift, extents
/// and placeholders. Whatever the file's encoding, the same values give the same dataset.
class CostruttoreSsam {
public:
    /// Opens the leading empty instants. Throws std::runtime_error with the reason (the
    /// caller names the place) when they are too many.
    CostruttoreSsam(const MinimiSsam& minimi, const PassoSsam& passo,
                    std::function<void(const std::string&)> console);
    /// Room for `conteggi[k]` vehicle lines in instant k, taken at once (in huge pages where the
    /// system gives them): a reader that counted its lines first saves the page faults of lists
    /// that grow one record at a time. Optional; call it before the first line.
    void riserva(const std::vector<uint32_t>& conteggi);
    /// A time line: later times open instants. Throws std::runtime_error with the reason
    /// when the step cannot reach `t`.
    void tempo(double t);
    /// A vehicle line, into the instant of the last time line.
    void veicolo(const RigaVeicoloSsam& riga);
    /// Vertical shift (the smallest corner Y lands on 20), extents and placeholders; the dataset
    /// is written with a comma from then on.
    DatasetLetto fine();

private:
    DatasetLetto mLetto;
    ListeIstanti mRiservate;  // lists taken by riserva, handed over as their instants fill
    CostruttoreIstanti mIstanti;
    double mOffsetX, mOffsetY;
    size_t mCorrente = 0;
    std::function<void(const std::string&)> mConsole;
};
