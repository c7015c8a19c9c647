#include "readers/LettoreTrj.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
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

// The file a block at a time: each pass streams it again, so only one block is held. A record
// is far shorter than a block.
class FlussoByte {
public:
    explicit FlussoByte(const std::string& path)
        : mPath(path), mFile(std::fopen(path.c_str(), "rb"), &std::fclose), mBuffer(kBlocco)
    {
        if (!mFile) throw IoError(path + ": cannot open the file: " + std::strerror(errno));
    }

    void riavvolgi()
    {
        if (mBuffer.empty()) mBuffer.resize(kBlocco);
        if (std::fseek(mFile.get(), 0, SEEK_SET) != 0)
            throw IoError(mPath + ": cannot read the file: " + std::strerror(errno));
        mBase = mPos = mFine = 0;
        mEof = false;
    }

    /// The bytes from the current one on that are at hand: at least `n` unless the file ends first.
    size_t disponibili(size_t n)
    {
        if (mFine - mPos < n) riempi();
        return mFine - mPos;
    }
    /// Gives the block back until the next riavvolgi().
    void libera() { std::vector<unsigned char>().swap(mBuffer); }
    /// Offset of the current byte in the file.
    size_t posizione() const { return mBase + mPos; }
    unsigned char byte() { return mBuffer[mPos++]; }
    const unsigned char* avanza(size_t n)
    {
        const unsigned char* p = mBuffer.data() + mPos;
        mPos += n;
        return p;
    }

private:
    static constexpr size_t kBlocco = size_t(1) << 20;

    void riempi()
    {
        std::memmove(mBuffer.data(), mBuffer.data() + mPos, mFine - mPos);
        mBase += mPos;
        mFine -= mPos;
        mPos = 0;
        while (!mEof && mFine < mBuffer.size()) {
            const size_t n = std::fread(mBuffer.data() + mFine, 1, mBuffer.size() - mFine, mFile.get());
            if (n == 0) {
                if (std::ferror(mFile.get())) throw IoError(mPath + ": cannot read the file: " + std::strerror(errno));
                mEof = true;
            }
            mFine += n;
        }
    }

    const std::string& mPath;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> mFile;
    std::vector<unsigned char> mBuffer;
    size_t mBase = 0, mPos = 0, mFine = 0;
    bool mEof = false;
};

// What the FORMAT and DIMENSIONS records declare, as far as the records that follow need it.
struct Intestazione {
    bool Invertito = false;  // the file's byte order is not this machine's
    bool ConZ = false;       // version above 1.04: a Z option byte and two Z per vehicle
    bool Piedi = false;
    double Scala = 1;
};

// Walks the records of a .trj file, checking each as it goes.
class Scansione {
public:
    Scansione(const std::string& path, FlussoByte& in, const LetturaOpzioni& opzioni)
        : mPath(path), mIn(in), mOpzioni(opzioni)
    {
    }

    // Reads FORMAT and DIMENSIONS, then calls tempo(t, offset) for every TIMESTEP and
    // veicolo(riga, offset) for every VEHICLE, in file order.
    template <class Visitatore>
    void percorri(Visitatore& visitatore)
    {
        mIn.riavvolgi();
        mIntestazione = Intestazione{};
        controllaAnnulla(mOpzioni, mPath, 0);
        intestazione();
        size_t record = 2;
        bool tempoVisto = false;
        char chiave[16];
        while (mIn.disponibili(1) > 0) {
            controllaAnnulla(mOpzioni, mPath, record++);
            mInizio = mIn.posizione();
            const unsigned char tipo = mIn.byte();
            mTipo = tipo < 4 ? kNomiRecord[tipo] : nullptr;
            if (tipo == FORMAT || tipo == DIMENSIONS)
                fail(std::string("misplaced: a file has one ") + mTipo + " record, " +
                     (tipo == FORMAT ? "the first" : "the second"));
            if (tipo > VEHICLE) fail("unknown record type " + std::to_string(tipo));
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
            riga.Corsia = mIn.byte();
            const double scala = mIntestazione.Scala;
            const double metri = mIntestazione.Piedi ? kMetriPerPiede : 1;
            // Coordinates in coordinate units: first to distance units, then to metres.
            auto coordinata = [&](const char* campo) { return finito(reale(), campo) * scala * metri; };
            riga.FrontX = coordinata("front X");
            riga.FrontY = coordinata("front Y");
            riga.RearX = coordinata("rear X");
            riga.RearY = coordinata("rear Y");
            riga.Lunghezza = finito(reale(), "length") * metri;
            riga.Larghezza = finito(reale(), "width") * metri;
            riga.Velocita = finito(reale(), "speed") * metri * 3.6;
            riga.Accelerazione = finito(reale(), "acceleration") * metri;
            if (mIntestazione.ConZ) mIn.avanza(8);  // front and rear Z: the analysis is planar
            const auto scritto = std::to_chars(chiave, chiave + sizeof chiave, riga.Identificativo);
            riga.Chiave = std::string_view(chiave, size_t(scritto.ptr - chiave));
            visitatore.veicolo(riga, mInizio);
        }
        if (!tempoVisto) {
            mInizio = mIn.posizione();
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
        if (mIn.disponibili(1) == 0 || mIn.byte() != FORMAT) fail("missing: a .trj file begins with a FORMAT record");
        disponibili(5);
        const unsigned char ordine = mIn.byte();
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
            mIn.avanza(1);  // the Z option
        }

        mInizio = mIn.posizione();
        mTipo = kNomiRecord[DIMENSIONS];
        if (mIn.disponibili(1) == 0 || mIn.byte() != DIMENSIONS)
            fail("missing: the FORMAT record is followed by a DIMENSIONS record");
        disponibili(1 + 4 + 16);
        const unsigned char unita = mIn.byte();
        if (unita > 1) fail("unknown units " + std::to_string(unita) + ": 0 (feet) or 1 (metres)");
        mIntestazione.Piedi = unita == 0;
        const float scala = reale();
        if (!(scala > 0) || std::isinf(scala))
            fail("the scale must be a number greater than 0, not " + NumberFormat::formatGeneral(double(scala), NumberFormat::Point));
        mIntestazione.Scala = scala;
        mIn.avanza(16);  // the observed area: records outside it are kept
    }

    void disponibili(size_t n)
    {
        const size_t resto = mIn.disponibili(n);
        if (resto < n)
            fail("cut by the end of the file (" + std::to_string(n) + " more bytes needed, " +
                 std::to_string(resto) + " left)");
    }

    uint32_t parola()
    {
        uint32_t w;
        std::memcpy(&w, mIn.avanza(4), 4);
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
    FlussoByte& mIn;
    const LetturaOpzioni& mOpzioni;
    Intestazione mIntestazione;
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

// Second pass: the instant each TIMESTEP falls in and the vehicles of each instant, so that the
// lists are taken at once. A time that the step cannot reach fails here.
struct Conteggio {
    const Scansione& S;
    ListeIstanti Istanti;  // empty lists, only for the bucketing
    CostruttoreIstanti Costruttore;
    std::vector<uint32_t> Conteggi;
    size_t Corrente = 0;

    Conteggio(const Scansione& s, const PassoSsam& passo)
        : S(s), Costruttore(Istanti, passo.passo(), passo.primoTempo(), NumberFormat::Point)
    {
    }
    void tempo(double t, size_t offset)
    {
        try {
            Corrente = Costruttore.colloca(t);
        } catch (const std::runtime_error& e) {
            S.fail(offset, kNomiRecord[TIMESTEP], e.what());
        }
        if (Conteggi.size() <= Corrente) Conteggi.resize(Corrente + 1, 0);
    }
    void veicolo(const RigaVeicoloSsam&, size_t) { ++Conteggi[Corrente]; }
};

// Third pass: the records, as the text reader builds them; the times were all placed already.
struct Costruzione {
    CostruttoreSsam& C;
    void tempo(double t, size_t) { C.tempo(t); }
    void veicolo(const RigaVeicoloSsam& riga, size_t) { C.veicolo(riga); }
};

} // namespace

DatasetLetto leggiTrj(const std::string& path, const std::function<void(const std::string&)>& console,
                      const LetturaOpzioni& opzioni)
{
    FlussoByte in(path);
    Scansione scansione(path, in, opzioni);
    Misure misure;
    scansione.percorri(misure);
    std::optional<Conteggio> conteggio;
    try {
        conteggio.emplace(scansione, misure.Passo);
    } catch (const std::runtime_error& e) {
        // Too many leading instants before the first time.
        scansione.fail(misure.PrimoTempo, kNomiRecord[TIMESTEP], e.what());
    }
    scansione.percorri(*conteggio);
    const std::vector<uint32_t> conteggi = std::move(conteggio->Conteggi);
    conteggio.reset();
    // The block goes before the lists are taken: glibc then takes lists up to its size from the
    // heap, which the reservation advises for huge pages before they are first written (as after
    // the KESTREL reader's counting pass), rather than mapping each list on its own.
    in.libera();
    CostruttoreSsam costruttore(misure.Minimi, misure.Passo, console);
    costruttore.riserva(conteggi);
    Costruzione costruzione{costruttore};
    scansione.percorri(costruzione);
    return costruttore.fine();
}
