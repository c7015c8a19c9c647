#pragma once

#include <string>
#include <unordered_map>
#include <vector>

/// Sizes of a SUMO vehicle type, metres and kilograms.
struct TipoVeicoloSumo {
    std::string Classe = "passenger";  // vClass
    double Lunghezza = 5.0;
    double Larghezza = 1.8;
    double Altezza = 1.5;
    /// 0 when the type states no mass: the default mass of the footprint applies.
    double Massa = 0;
};

/// SUMO's default length, width and height of a vClass (SUMO's documented values); 5.0 x 1.8 x
/// 1.5 m for a class without its own.
TipoVeicoloSumo tipoDellaClasse(const std::string& classe);

/// The vType definitions of SUMO route and additional files, by id.
class TipiVeicoloSumo {
public:
    /// Reads every <vType> of the files (also inside <vTypeDistribution>), plain or gzip; a later
    /// definition of an id replaces an earlier one. A vType's length, width and height default to
    /// those of its vClass; its mass is the attribute "mass", else the parameter "kestrel.peso"
    /// that the KESTREL converters use, else 0. Throws IoError or ParseError (file, line, column).
    explicit TipiVeicoloSumo(const std::vector<std::string>& files = {});

    /// The type of an id; a type not defined gets its vClass defaults when it is one of SUMO's
    /// built-in types (DEFAULT_BIKETYPE is a bicycle), else 5.0 x 1.8 m.
    TipoVeicoloSumo tipo(const std::string& id) const;
    size_t count() const { return mTipi.size(); }

private:
    void leggi(const std::string& path);
    std::unordered_map<std::string, TipoVeicoloSumo> mTipi;
};
