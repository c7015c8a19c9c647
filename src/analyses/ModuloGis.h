#pragma once

#include <cstddef>
#include <string>

/// The GIS module (liblantern_gis.so, built from ModuloGisGdal.cpp) is the only code that calls
/// GDAL/OGR. Linking GDAL costs every process ~80 ms of start-up in the dynamic loader (it
/// pulls in some 130 libraries) while only a GIS export needs it, so the core opens the module
/// beside the executable on first use.
///
/// What crosses between the two is plain C data: text as const char*, lists as pointer and
/// count, coordinates already in the export's frame. No exception crosses: every function
/// returns null when it worked, or the error text, valid until the module's next call on the
/// same thread.

extern "C" {

/// One point of the "collisions" layer: a hit on a vehicle or on an obstacle.
struct LpGisUrto {
    const char* Dataset;
    double Istante;
    const char* Veicolo;
    /// The collided vehicle; null for a hit on an obstacle.
    const char* Altro;
    /// The obstacle's key and kind; Ostacolo is read, and TipoOstacolo not null, only for a hit
    /// on an obstacle.
    int Ostacolo;
    const char* TipoOstacolo;
    const char* Direzione;
    double Velocita, Angolo;
    double TempoUrto, AngoloImpatto, Durata, Energia, Gravita, DeltaV;
    double MortiSenza, MortiCon, FeritiSenza, FeritiCon;
    int Contato;
    double X, Y;
};

/// A four-cornered polygon, closed by the module.
struct LpGisQuadrilatero {
    double X[4];
    double Y[4];
};

/// A link or an obstacle of the "network" layer.
struct LpGisElementoRete {
    const char* Tipo;
    int Chiave;
    LpGisQuadrilatero Spigoli;
};

/// A zone of the "zones" layer.
struct LpGisZona {
    const char* Nome;
    LpGisQuadrilatero Spigoli;
};

/// The layers of collisions.gpkg. Wkt is the projected CRS, empty for the local frame; no zones
/// leave the "zones" layer out.
struct LpGisVettori {
    const char* Wkt;
    const LpGisUrto* Urti;
    size_t NumUrti;
    const LpGisElementoRete* Rete;
    size_t NumRete;
    const LpGisZona* Zone;
    size_t NumZone;
};

/// One band of areas.tif: the cells row by row; missing ones are written as 0.
struct LpGisBanda {
    const char* Descrizione;
    const double* Valori;
    size_t NumValori;
};

/// areas.tif: float32 bands over a grid placed by a GDAL geotransform.
struct LpGisRaster {
    const char* Wkt;
    int Colonne, Righe;
    double Trasformazione[6];
    const LpGisBanda* Bande;
    size_t NumBande;
};

/// What the module makes of a CRS.
struct LpGisCrs {
    int Noto;
    int Proiettato;
    /// Metres per unit of the axes; read only when projected.
    double MetriPerUnita;
    /// WKT2 of the CRS, empty when unknown; valid until the module's next call on the thread.
    const char* Wkt;
};

/// The module's functions. `Percorso` is where a file is written (a temporary name), `Nome` what
/// the messages call it.
struct LpGisFunzioni {
    /// LpGisVersione of the sources the module was built from.
    int Versione;
    const char* (*CrsDaEpsg)(int codice, LpGisCrs* crs);
    const char* (*CrsDaProj4)(const char* proj4, LpGisCrs* crs);
    const char* (*ScriviGeoPackage)(const char* percorso, const char* nome, const LpGisVettori* vettori);
    const char* (*ScriviGeoTiff)(const char* percorso, const char* nome, const LpGisRaster* raster);
};

/// The module's only exported symbol.
const LpGisFunzioni* lp_gis_funzioni(void);
}

/// Raise with any change to the declarations above: a module left over from another build is
/// then refused instead of misreading the data.
inline constexpr int LpGisVersione = 1;
inline constexpr const char* LpGisSimbolo = "lp_gis_funzioni";

/// Where the module is looked for: beside the running executable (the program and the tests
/// in build/bin alike).
std::string percorsoModuloGis();

/// The module, opened from percorsoModuloGis() on the first call and kept for the process's
/// life. Throws CommandError naming the file and the loader's reason when it is missing, is not
/// the module, or is from another build.
const LpGisFunzioni& moduloGis();

/// The module at `percorso`, checked as moduloGis() checks it (which calls it).
const LpGisFunzioni& apriModuloGis(const std::string& percorso);
