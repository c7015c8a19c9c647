#pragma once

#include "analyses/Sessione.h"
#include "readers/DatasetLetto.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

/// A trajectory file read on a thread of its own, so that the multiple analysis reads the next
/// dataset while it analyses the current one. The thread reads only the file: it touches no
/// session and no process-wide setting. Everything a load does to the session happens when
/// the dataset's turn comes, on the caller's thread (caricaDatasetLetto).
class LetturaAnticipata {
public:
    /// Starts reading `path` with the reader of `tipoSorgente` ("KESTREL", "TRJ", otherwise SSAM).
    LetturaAnticipata(std::string tipoSorgente, std::string path);
    /// Cancels a read still running and waits for its thread: no read outlives its owner.
    ~LetturaAnticipata();
    LetturaAnticipata(const LetturaAnticipata&) = delete;
    LetturaAnticipata& operator=(const LetturaAnticipata&) = delete;

    const std::string& tipoSorgente() const { return mTipoSorgente; }
    const std::string& path() const { return mPath; }

    /// Waits for the read to end.
    void attendi();
    /// Waits for the read; false when its records cannot stand for a load made now: the file
    /// changed since the read started, or memory ran out next to the dataset still held.
    bool utilizzabile();
    /// After attendi(): the reader's console lines in the order it wrote them, also when it failed.
    const std::vector<std::string>& console() const { return mConsole; }
    /// After attendi(): the dataset read, with its image sizes still to be set at the drawing
    /// scale; rethrows the reader's error. Once only.
    DatasetLetto prendi();

    /// Reads started since the program started, and reads whose thread has not been joined yet.
    static long long avviate();
    static int inCorso();

private:
    void leggi();

    std::string mTipoSorgente;
    std::string mPath;
    std::atomic<bool> mAnnulla{false};
    DatasetLetto mLetto;
    std::vector<std::string> mConsole;
    std::exception_ptr mErrore;
    bool mSenzaMemoria = false;
    // Size and modification time when the read started, if the file could be examined.
    bool mFirmato = false;
    uintmax_t mByte = 0;
    std::filesystem::file_time_type mModificato;
    std::thread mThread;
};

/// The size of text file that a file of `byte` bytes of kind `tipoSorgente` stands for once
/// loaded: a binary .trj file takes several times its size in memory, a text file about twice.
uintmax_t byteInMemoria(uintmax_t byte, const std::string& tipoSorgente);

/// Whether a dataset of `byteProssimo` bytes of file may be read while the current one (read from
/// `byteCorrente` bytes) is held: both loaded, at about twice their file size, must stay under
/// half of `memoriaDisponibile` bytes. Otherwise the next one is loaded in its turn, after the
/// current one is freed.
bool anticipoSostenibile(uintmax_t byteProssimo, uintmax_t byteCorrente, uintmax_t memoriaDisponibile);

/// The memory the system can still give without swapping (MemAvailable), in bytes; 0 when unknown.
uintmax_t memoriaDisponibile();

/// The dataset's turn for a file read ahead: does to the session what caricaDatasetDaLista does
/// for lettura.path() (name, title, file list, decimal separator, console lines, message box,
/// the converted-table offer), in the same order, with the records already read. The image
/// sizes follow the drawing scale typed now. Throws what the load would have thrown.
void caricaDatasetLetto(Sessione& s, LetturaAnticipata& lettura);
