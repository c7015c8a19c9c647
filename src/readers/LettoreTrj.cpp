#include "readers/LettoreTrj.h"

#include "model/Errors.h"
#include "model/NumberFormat.h"
#include "readers/CostruttoreSsam.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

enum TipoRecord : unsigned char { FORMAT = 0, DIMENSIONS = 1, TIMESTEP = 2, VEHICLE = 3 };

const char* const kNomiRecord[] = {"FORMAT", "DIMENSIONS", "TIMESTEP", "VEHICLE"};

constexpr double kMetriPerPiede = 0.3048;

std::vector<unsigned char> leggiByte(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw IoError(path + ": cannot open the file: " + std::strerror(errno));
    std::vector<unsigned char> byte;
    constexpr size_t kBlocco = size_t(1) << 20;
    size_t letti = 0;
    for (;;) {
        byte.resize(letti + kBlocco);
        const size_t n = std::fread(byte.data() + letti, 1, kBlocco, file.get());
        letti += n;
        if (n < kBlocco) break;
    }
    if (std::ferror(file.get())) throw IoError(path + ": cannot read the file: " + std::strerror(errno));
    byte.resize(letti);
    return byte;
}

// What the FORMAT and DIMENSIONS records declare, as far as the records that follow need it.
struct Intestazione {
    bool Invertito = false;  // the file's byte order is not this machine's
    bool ConZ = false;       // version above 1.04: a Z option byte and two Z per vehicle
    bool Piedi = false;
    double Scala = 1;
};

// Walks the records of a .trj file held in memory, checking each as it goes.
class Scansione {
public:
    Scansione(const std::string& path, const std::vector<unsigned char>& byte, const LetturaOpzioni& opzioni)
        : mPath(path), mByte(byte), mOpzioni(opzioni)
    {
    }

    // Reads FORMAT and DIMENSIONS, then calls tempo(t, offset) for every TIMESTEP and
    // veicolo(riga, offset) for every VEHICLE, in file order.
    template <class Visitatore>
    void percorri(Visitatore& visitatore)
    {
        mPos = 0;
        mIntestazione = Intestazione{};
        controllaAnnulla(mOpzioni, mPath, 0);
        intestazione();
        size_t record = 2;
        bool tempoVisto = false;
        char chiave[16];
        while (mPos < mByte.size()) {
            controllaAnnulla(mOpzioni, mPath, record++);
            mInizio = mPos;
            const unsigned char tipo = mByte[mPos];
            mTipo = tipo < 4 ? kNomiRecord[tipo] : nullptr;
            if (tipo == FORMAT || tipo == DIMENSIONS)
                fail(std::string("misplaced: a file has one ") + mTipo + " record, " +
                     (tipo == FORMAT ? "the first" : "the second"));
            if (tipo > VEHICLE) fail("unknown record type " + std::to_string(tipo));
            ++mPos;
            if (tipo == TIMESTEP) {
                disponibili(4);
                mTempo = finito(reale(), "time");
                visitatore.tempo(mTempo, mInizio);
                tempoVisto = true;
                continue;
            }
            if (!tempoVisto) fail("a VEHICLE record before any TIMESTEP record");
            disponibili(4 + 4 + 1 + 8 * 4 + (mIntestazione.ConZ ? 8 : 0));
            RigaVeicoloSsam riga;
            riga.Tempo = mTempo;
            riga.Identificativo = intero();
            intero();  // link, not read
            riga.Corsia = mByte[mPos++];
            const double scala = mIntestazione.Scala;
            const double metri = mIntestazione.Piedi ? kMetriPerPiede : 1;
            // Coordinates in coordinate units: first to distance units, then to metres.
            auto coordinata = [&](const char* campo) {
                const double v = finito(reale(), campo) * scala;
                return mIntestazione.Piedi ? v * kMetriPerPiede : v;
            };
            riga.FrontX = coordinata("front X");
            riga.FrontY = coordinata("front Y");
            riga.RearX = coordinata("rear X");
            riga.RearY = coordinata("rear Y");
            riga.Lunghezza = finito(reale(), "length") * metri;
            riga.Larghezza = finito(reale(), "width") * metri;
            riga.Velocita = mIntestazione.Piedi ? finito(reale(), "speed") * kMetriPerPiede * 3.6
                                                : finito(reale(), "speed") * 3.6;
            riga.Accelerazione = finito(reale(), "acceleration") * metri;
            if (mIntestazione.ConZ) mPos += 8;  // front and rear Z: the analysis is planar
            const auto scritto = std::to_chars(chiave, chiave + sizeof chiave, riga.Identificativo);
            riga.Chiave = std::string_view(chiave, size_t(scritto.ptr - chiave));
            visitatore.veicolo(riga, mInizio);
        }
        if (!tempoVisto) {
            mInizio = mPos;
            mTipo = nullptr;
            fail("the file has no TIMESTEP record");
        }
    }

    [[noreturn]] void fail(size_t offset, const char* tipo, const std::string& motivo) const
    {
        std::string messaggio = mPath + ", byte " + std::to_string(offset);
        if (tipo) messaggio += std::string(", ") + tipo + " record";
        throw ParseError(messaggio + ": " + motivo);
    }

private:
    [[noreturn]] void fail(const std::string& motivo) const { fail(mInizio, mTipo, motivo); }

    void intestazione()
    {
        mInizio = 0;
        mTipo = kNomiRecord[FORMAT];
        if (mByte.empty() || mByte[0] != FORMAT) fail("missing: a .trj file begins with a FORMAT record");
        mPos = 1;
        disponibili(5);
        const unsigned char ordine = mByte[mPos++];
        if (ordine != 'L' && ordine != 'B') {
            std::string letto = std::to_string(ordine);
            if (ordine >= 0x20 && ordine < 0x7F) letto += std::string(" ('") + char(ordine) + "')";
            fail("unknown byte order " + letto + ": 'L' (little-endian) or 'B' (big-endian)");
        }
        constexpr bool nativoLittle = std::endian::native == std::endian::little;
        mIntestazione.Invertito = (ordine == 'L') != nativoLittle;
        // The single-precision version against the double 1.04: a file declaring 1.04 has no Z.
        mIntestazione.ConZ = double(reale()) > 1.04;
        if (mIntestazione.ConZ) {
            disponibili(1);
            ++mPos;  // the Z option
        }

        mInizio = mPos;
        mTipo = kNomiRecord[DIMENSIONS];
        if (mPos >= mByte.size() || mByte[mPos] != DIMENSIONS)
            fail("missing: the FORMAT record is followed by a DIMENSIONS record");
        ++mPos;
        disponibili(1 + 4 + 16);
        const unsigned char unita = mByte[mPos++];
        if (unita > 1) fail("unknown units " + std::to_string(unita) + ": 0 (feet) or 1 (metres)");
        mIntestazione.Piedi = unita == 0;
        const float scala = reale();
        if (!(scala > 0) || std::isinf(scala))
            fail("the scale must be a number greater than 0, not " + NumberFormat::formatGeneral(double(scala), '.'));
        mIntestazione.Scala = scala;
        mPos += 16;  // the observed area: records outside it are kept
    }

    void disponibili(size_t n) const
    {
        if (mByte.size() - mPos < n)
            fail("cut by the end of the file (" + std::to_string(n) + " more bytes needed, " +
                 std::to_string(mByte.size() - mPos) + " left)");
    }

    uint32_t parola()
    {
        uint32_t w;
        std::memcpy(&w, mByte.data() + mPos, 4);
        mPos += 4;
        return mIntestazione.Invertito ? __builtin_bswap32(w) : w;
    }

    float reale() { return std::bit_cast<float>(parola()); }
    int32_t intero() { return std::bit_cast<int32_t>(parola()); }

    double finito(float v, const char* campo)
    {
        if (!std::isfinite(v)) fail(std::string("the ") + campo + " is not a finite number");
        return v;
    }

    const std::string& mPath;
    const std::vector<unsigned char>& mByte;
    const LetturaOpzioni& mOpzioni;
    Intestazione mIntestazione;
    size_t mPos = 0;
    size_t mInizio = 0;
    const char* mTipo = nullptr;
    double mTempo = 0;  // of the last TIMESTEP, for the VEHICLE records after it
};

// First pass: the smallest coordinates and the time step, which the footprints and the
// bucketing need before the first record is built.
struct Misure {
    MinimiSsam Minimi;
    PassoSsam Passo;
    bool PassoNoto = false;
    size_t PrimoTempo = 0;  // offset of the first TIMESTEP
    void tempo(double t, size_t offset)
    {
        if (Passo.vuoto()) PrimoTempo = offset;
        if (!PassoNoto) PassoNoto = Passo.tempo(t);
    }
    void veicolo(const RigaVeicoloSsam& riga, size_t) { Minimi.aggiungi(riga); }
};

// Second pass: the records, as the text reader builds them.
struct Costruzione {
    const Scansione& S;
    CostruttoreSsam& C;
    void tempo(double t, size_t offset)
    {
        try {
            C.tempo(t);
        } catch (const std::runtime_error& e) {
            S.fail(offset, kNomiRecord[TIMESTEP], e.what());
        }
    }
    void veicolo(const RigaVeicoloSsam& riga, size_t) { C.veicolo(riga); }
};

} // namespace

DatasetLetto leggiTrj(const std::string& path, const std::string& scalaTesto,
                      const std::function<void(const std::string&)>& console, const LetturaOpzioni& opzioni)
{
    const std::vector<unsigned char> byte = leggiByte(path);
    Scansione scansione(path, byte, opzioni);
    Misure misure;
    scansione.percorri(misure);
    std::optional<CostruttoreSsam> costruttore;
    try {
        costruttore.emplace(misure.Minimi, misure.Passo, console);
    } catch (const std::runtime_error& e) {
        scansione.fail(misure.PrimoTempo, kNomiRecord[TIMESTEP], e.what());
    }
    Costruzione costruzione{scansione, *costruttore};
    scansione.percorri(costruzione);
    return costruttore->fine(scalaTesto, opzioni);
}
