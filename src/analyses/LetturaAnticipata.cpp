#include "analyses/LetturaAnticipata.h"

#include "readers/LettoreKestrel.h"
#include "readers/LettoreSsam.h"
#include "readers/LettoreTrj.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Size and modification time of a file; a file that cannot be examined matches nothing.
bool firma(const std::string& path, uintmax_t& byte, std::filesystem::file_time_type& modificato)
{
    std::error_code errore;
    byte = std::filesystem::file_size(path, errore);
    if (errore) return false;
    modificato = std::filesystem::last_write_time(path, errore);
    return !errore;
}

std::atomic<long long> gAvviate{0};
std::atomic<int> gInCorso{0};

} // namespace

LetturaAnticipata::LetturaAnticipata(std::string tipoSorgente, std::string path)
    : mTipoSorgente(std::move(tipoSorgente)), mPath(std::move(path))
{
    mFirmato = firma(mPath, mByte, mModificato);
    ++gAvviate;
    ++gInCorso;
    try {
        mThread = std::thread([this] { leggi(); });
    } catch (...) {
        --gInCorso;
        throw;
    }
}

LetturaAnticipata::~LetturaAnticipata()
{
    mAnnulla = true;
    attendi();
}

void LetturaAnticipata::leggi()
{
    LetturaOpzioni opzioni;
    opzioni.Annulla = &mAnnulla;
    // The analysis of the current dataset keeps the other core.
    opzioni.Fili = 1;
    try {
        const auto console = [this](const std::string& riga) { mConsole.push_back(riga); };
        if (mTipoSorgente == "KESTREL") {
            mLetto = leggiKestrel(mPath, opzioni);
        } else if (mTipoSorgente == "TRJ") {
            mLetto = leggiTrj(mPath, console, opzioni);
        } else {
            mLetto = leggiSsam(mPath, console, opzioni);
        }
    } catch (const std::bad_alloc&) {
        mSenzaMemoria = true;
    } catch (...) {
        mErrore = std::current_exception();
    }
}

void LetturaAnticipata::attendi()
{
    if (!mThread.joinable()) return;
    mThread.join();
    --gInCorso;
}

bool LetturaAnticipata::utilizzabile()
{
    attendi();
    if (mSenzaMemoria || !mFirmato) return false;
    uintmax_t byte;
    std::filesystem::file_time_type modificato;
    // A file gone since then is left to the load in turn, which reports it as it always does.
    return firma(mPath, byte, modificato) && byte == mByte && modificato == mModificato;
}

DatasetLetto LetturaAnticipata::prendi()
{
    attendi();
    if (mErrore) std::rethrow_exception(mErrore);
    return std::move(mLetto);
}

long long LetturaAnticipata::avviate() { return gAvviate; }
int LetturaAnticipata::inCorso() { return gInCorso; }

uintmax_t byteInMemoria(uintmax_t byte, const std::string& tipoSorgente)
{
    // A .trj record of 42 bytes (50 with Z) becomes the same record of about 472 bytes that
    // some 240 bytes of text give.
    constexpr uintmax_t kFattore = 6;
    if (tipoSorgente != "TRJ") return byte;
    return byte > std::numeric_limits<uintmax_t>::max() / kFattore ? std::numeric_limits<uintmax_t>::max()
                                                                   : byte * kFattore;
}

bool anticipoSostenibile(uintmax_t byteProssimo, uintmax_t byteCorrente, uintmax_t memoriaDisponibile)
{
    // A record takes about 472 bytes for a row of about 240: twice the file size.
    const long double stima = 2.0L * byteProssimo + 2.0L * byteCorrente;
    return stima < memoriaDisponibile / 2.0L;
}

uintmax_t memoriaDisponibile()
{
    std::ifstream in("/proc/meminfo");
    std::string riga;
    while (std::getline(in, riga)) {
        if (riga.rfind("MemAvailable:", 0) != 0) continue;
        std::istringstream campi(riga.substr(13));
        uintmax_t kilobyte = 0;
        std::string unita;
        if (campi >> kilobyte >> unita && unita == "kB") return kilobyte * 1024;
        return 0;
    }
    return 0;
}
