#include "analyses/ModuloGis.h"

#include "base/Errors.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

std::string erroreLoader()
{
    const char* e = dlerror();
    return e ? e : "no reason given";
}

} // namespace

std::string percorsoModuloGis()
{
    std::error_code errore;
    const std::filesystem::path eseguibile = std::filesystem::read_symlink("/proc/self/exe", errore);
    if (errore)
        throw CommandError("The GIS module is looked for beside the program, but /proc/self/exe cannot be read: " +
                           errore.message());
    return (eseguibile.parent_path() / LP_MODULO_GIS).string();
}

const LpGisFunzioni& apriModuloGis(const std::string& percorso)
{
    // Kept open once accepted: GDAL holds its drivers and caches until the process ends.
    // RTLD_LOCAL keeps GDAL's symbols out of the way of the program's own.
    void* modulo = dlopen(percorso.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!modulo) throw CommandError("Cannot load the GIS module " + percorso + ": " + erroreLoader());
    dlerror();
    auto funzioni = reinterpret_cast<const LpGisFunzioni* (*)()>(dlsym(modulo, LpGisSimbolo));
    if (!funzioni) {
        const std::string motivo = erroreLoader();
        dlclose(modulo);
        throw CommandError("The file " + percorso + " is not the GIS module (no " + LpGisSimbolo + "): " + motivo);
    }
    const LpGisFunzioni* f = funzioni();
    if (!f || f->Versione != LpGisVersione) {
        const std::string versione = f ? std::to_string(f->Versione) : std::string("none");
        dlclose(modulo);
        throw CommandError("The GIS module " + percorso + " belongs to another build of the program (interface " +
                           versione + ", this program needs " + std::to_string(LpGisVersione) +
                           "): build it again with the program");
    }
    return *f;
}

const LpGisFunzioni& moduloGis()
{
    // A failed load throws out of the initialisation, so the next call tries again.
    static const LpGisFunzioni& modulo = apriModuloGis(percorsoModuloGis());
    return modulo;
}
