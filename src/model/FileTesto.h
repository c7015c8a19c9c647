#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

/// Writes a whole file safely: the text goes to a temporary file beside the target, which
/// then replaces it, so a failed write never leaves a partial file under the real name.
/// Throws IoError naming the path and the reason.
void scriviFileAtomico(const std::string& path, const std::string& contenuto);
/// Lines each ended by a line feed, written with scriviFileAtomico.
void scriviRigheFile(const std::string& path, const std::vector<std::string>& righe);
/// Creates a folder when it is missing. Throws IoError.
void creaCartella(const std::string& path);
/// A temporary name beside `path` for a write that is renamed into place.
std::string percorsoTemporaneo(const std::string& path);
/// Moves a finished temporary file into place. Throws IoError (the temporary is removed).
void sostituisciFile(const std::string& temporaneo, const std::string& path);

/// A file written in pieces under a temporary name beside `path` and renamed into place by
/// chiudi(), for texts too large to build whole. The constructor and chiudi() throw IoError;
/// a write that is never closed leaves no file behind.
class ScritturaAtomica {
public:
    explicit ScritturaAtomica(const std::string& path);
    ~ScritturaAtomica();
    ScritturaAtomica(const ScritturaAtomica&) = delete;
    ScritturaAtomica& operator=(const ScritturaAtomica&) = delete;

    void scrivi(std::string_view testo);
    void chiudi();

private:
    std::string mPath;
    std::string mTemporaneo;
    std::FILE* mFile = nullptr;
    int mErrore = 0;
};
