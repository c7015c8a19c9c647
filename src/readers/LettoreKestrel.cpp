#include "readers/LettoreKestrel.h"

#include "model/Errors.h"
#include "model/NumberFormat.h"
#include "readers/LineStream.h"
#include "readers/TextLines.h"

#include <array>
#include <optional>
#include <string_view>

const char* const MessaggioColonneMancanti =
    "Manca una delle colonne necessarie:\r\nidentificativo,Velocita\r\n"
    "Vehicle_Corner_TopLeft_X,Vehicle_Corner_TopLeft_Y\r\n"
    "Vehicle_Width\tVehicle_Height,Vehicle_RotationAn\r\n"
    "Vehicle_Corner_TopRight_X,Vehicle_Corner_TopRight_Y,Vehicle_Corner_BottomRight_X,"
    "Vehicle_Corner_BottomRight_Y,Vehicle_Corner_BottomLeft_X,Vehicle_Corner_BottomLeft_Y\"";

namespace {

enum class Campo {
    Istante, Identificativo, Percorso, CodiceVeicolo, Arco_Nodo_Iniziale, Arco_Nodo_Finale, Corsia,
    Percorso_Nodo_Iniziale, Percorso_Nodo_Finale, Nodo_attuale, In_sorpasso, Numero_di_sorpassi,
    incidentato, Guidatore, Aggressivita, Tipo_di_flotta, Modello, Accelerazione, Velocita,
    Spazio_percorso, Spazio_precedente, Spazio_in_DT, Fattore_di_aderenza, distanza_fra_veicoli,
    distanza_di_sicurezza, Accelerazione_Max, Decelerazione_Max, Velocita_Max, Lunghezza, Larghezza,
    Altezza, Peso, Emissioni, Consumo_base, Tempo_da_fermo, distanza_di_sorpasso,
    distanza_di_inserimento, GNSS, GNSS_X, GNSS_Y, GNSS_Accuratezza, GNSS_Errore_Distanza,
    GNSS_Errore_Angolo, TopLeftX, TopLeftY, LunghezzaSagoma, LarghezzaSagoma, AngoloRotazione,
    TopRightX, TopRightY, BottomRightX, BottomRightY, BottomLeftX, BottomLeftY
};

struct Colonna {
    std::string_view nome;
    Campo campo;
};

// The fields are filled in this order, so the first faulty field of a row is the one reported.
constexpr std::array<Colonna, 54> kColonne{{
    {"istante", Campo::Istante},
    {"identificativo", Campo::Identificativo},
    {"Percorso", Campo::Percorso},
    {"Veicolo", Campo::CodiceVeicolo},
    {"Arco_Nodo_Iniziale", Campo::Arco_Nodo_Iniziale},
    {"Arco_Nodo_Finale", Campo::Arco_Nodo_Finale},
    {"Corsia", Campo::Corsia},
    {"Percorso_Nodo_Iniziale", Campo::Percorso_Nodo_Iniziale},
    {"Percorso_Nodo_Finale", Campo::Percorso_Nodo_Finale},
    {"Nodo_attuale", Campo::Nodo_attuale},
    {"In_sorpasso", Campo::In_sorpasso},
    {"Numero_di_sorpassi", Campo::Numero_di_sorpassi},
    {"incidentato", Campo::incidentato},
    {"Guidatore", Campo::Guidatore},
    {"Aggressivit\xC3\xA0", Campo::Aggressivita},
    {"Tipo_di_flotta", Campo::Tipo_di_flotta},
    {"Modello", Campo::Modello},
    {"Accelerazione", Campo::Accelerazione},
    {"Velocit\xC3\xA0", Campo::Velocita},
    {"Spazio_percorso", Campo::Spazio_percorso},
    {"Spazio_precedente", Campo::Spazio_precedente},
    {"Spazio_in_DT", Campo::Spazio_in_DT},
    {"Fattore_di_aderenza", Campo::Fattore_di_aderenza},
    {"distanza_fra_veicoli", Campo::distanza_fra_veicoli},
    {"distanza_di_sicurezza", Campo::distanza_di_sicurezza},
    {"Accelerazione_Max", Campo::Accelerazione_Max},
    {"Decelerazione_Max", Campo::Decelerazione_Max},
    {"Velocit\xC3\xA0_Max", Campo::Velocita_Max},
    {"Lunghezza", Campo::Lunghezza},
    {"Larghezza", Campo::Larghezza},
    {"Altezza", Campo::Altezza},
    {"Peso", Campo::Peso},
    {"Emissioni", Campo::Emissioni},
    {"Consumo_base", Campo::Consumo_base},
    {"Tempo_da_fermo", Campo::Tempo_da_fermo},
    {"distanza_di_sorpasso", Campo::distanza_di_sorpasso},
    {"distanza_di_inserimento", Campo::distanza_di_inserimento},
    {"GNSS", Campo::GNSS},
    {"GNSS_X", Campo::GNSS_X},
    {"GNSS_Y", Campo::GNSS_Y},
    {"GNSS_Accuratezza", Campo::GNSS_Accuratezza},
    {"GNSS_Errore_Distanza", Campo::GNSS_Errore_Distanza},
    {"GNSS_Errore_Angolo", Campo::GNSS_Errore_Angolo},
    {"Vehicle_Corner_TopLeft_X", Campo::TopLeftX},
    {"Vehicle_Corner_TopLeft_Y", Campo::TopLeftY},
    {"Vehicle_Width", Campo::LunghezzaSagoma},
    {"Vehicle_Height", Campo::LarghezzaSagoma},
    {"Vehicle_RotationAngle", Campo::AngoloRotazione},
    {"Vehicle_Corner_TopRight_X", Campo::TopRightX},
    {"Vehicle_Corner_TopRight_Y", Campo::TopRightY},
    {"Vehicle_Corner_BottomRight_X", Campo::BottomRightX},
    {"Vehicle_Corner_BottomRight_Y", Campo::BottomRightY},
    {"Vehicle_Corner_BottomLeft_X", Campo::BottomLeftX},
    {"Vehicle_Corner_BottomLeft_Y", Campo::BottomLeftY},
}};

constexpr size_t kIstante = 0;
constexpr size_t kIdentificativo = 1;

struct ColonnaPresente {
    size_t posizione;  // field index in the row
    size_t voce;       // entry of kColonne
};

class Lettura {
public:
    explicit Lettura(const std::string& path) : mPath(path) {}

    [[noreturn]] void fail(size_t line, std::string_view column, const std::string& reason) const
    {
        throw ParseError(describeField(mPath, static_cast<long long>(line) + 1, std::string(column), reason));
    }

    // The checks stay inline; building a message is kept out of the row loop.
    std::string_view field(const std::vector<std::string_view>& fields, size_t line, const ColonnaPresente& c) const
    {
        if (c.posizione >= fields.size()) failShortRow(fields.size(), line, c);
        return fields[c.posizione];
    }

    double number(std::string_view text, size_t line, const ColonnaPresente& c) const
    {
        double v;
        if (!NumberFormat::tryParseDouble(text, v)) failNotValid(text, "number", line, c);
        return v;
    }

    int32_t integer(std::string_view text, size_t line, const ColonnaPresente& c) const
    {
        int32_t v;
        if (!NumberFormat::tryParseInt32(text, v)) failNotValid(text, "integer", line, c);
        return v;
    }

    [[noreturn, gnu::noinline, gnu::cold]] void failShortRow(size_t count, size_t line, const ColonnaPresente& c) const
    {
        fail(line, kColonne[c.voce].nome,
             "the row has " + std::to_string(count) + " fields, the column is field " + std::to_string(c.posizione + 1));
    }

    [[noreturn, gnu::noinline, gnu::cold]] void failNotValid(std::string_view text, const char* kind, size_t line,
                                                             const ColonnaPresente& c) const
    {
        fail(line, kColonne[c.voce].nome, notValid(text, kind));
    }

    bool flag(std::string_view text, size_t line, const ColonnaPresente& c) const
    {
        try {
            return NumberFormat::parseFlag(text);
        } catch (const NumberFormat::ConversionError& e) {
            fail(line, kColonne[c.voce].nome, e.what());
        }
    }

private:
    const std::string& mPath;
};

double normalizzaAngolo(double a)
{
    if (a > 360) a -= 360;
    else if (a < 0) a += 360;
    return a;
}

} // namespace

DatasetLetto leggiKestrel(const std::string& path, const std::string& scalaTesto)
{
    NumberFormat::setDecimalSeparator(',');
    // Streamed, never the whole text in memory: the head is read up to the first time larger
    // than the first (the step), then the rows from the start, once the step can place them.
    LineStream in(path);
    std::string_view line;
    const Lettura lettura(path);
    FieldSplitter splitter('\t');

    std::array<long, kColonne.size()> indici;
    indici.fill(-1);
    if (in.next(line) && in.next(line)) {
        // A byte-order mark left at the start of the column line (a title pasted above a
        // saved table) would hide the first column's name.
        if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        const auto& nomi = splitter.split(line);
        for (size_t j = 0; j < nomi.size(); ++j)
            for (size_t k = 0; k < kColonne.size(); ++k)
                if (nomi[j] == kColonne[k].nome) indici[k] = long(j);
    }

    DatasetLetto result;
    if (indici[kIdentificativo] < 0) {
        result.Completo = false;
        result.Messaggio = MessaggioColonneMancanti;
        return result;
    }
    if (indici[kIstante] < 0)
        throw ParseError(path + ", line 2: the column 'istante' is missing: the rows cannot be placed in time");

    std::vector<ColonnaPresente> presenti;
    for (size_t k = 0; k < kColonne.size(); ++k)
        if (indici[k] >= 0) presenti.push_back({size_t(indici[k]), k});
    const ColonnaPresente colIstante{size_t(indici[kIstante]), kIstante};
    const ColonnaPresente colIdentificativo{size_t(indici[kIdentificativo]), kIdentificativo};

    // Time step: the difference between the first time and the first larger one.
    constexpr size_t kNessuna = size_t(-1);
    double dt = -1;
    double t0 = 0;
    size_t primaRiga = kNessuna;
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        if (i < 3 || isBlankLine(line)) continue;
        const auto& fields = splitter.split(line);
        const double t = lettura.number(lettura.field(fields, i, colIstante), i, colIstante);
        if (primaRiga == kNessuna) {
            primaRiga = i;
            t0 = t;
        }
        if (dt < 0) {
            dt = t;
        } else if (t > dt) {
            dt = t - dt;
            break;
        }
    }
    if (primaRiga == kNessuna)
        throw ParseError(path + ": the file has no data rows after the units line (line 3)");

    StatoDataset& d = result.Dataset;
    result.PassoTemporale = dt;
    std::optional<CostruttoreIstanti> costruttore;
    try {
        costruttore.emplace(d.Istanti, dt, t0);
    } catch (const std::runtime_error& e) {
        lettura.fail(primaRiga, "istante", e.what());
    }
    d.EstensioneX = 0;
    d.EstensioneY = 0;
    in.rewind();
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        if (i < primaRiga || isBlankLine(line)) continue;
        const auto& fields = splitter.split(line);
        const double t = lettura.number(lettura.field(fields, i, colIstante), i, colIstante);
        size_t indice;
        try {
            indice = costruttore->colloca(t);
        } catch (const std::runtime_error& e) {
            lettura.fail(i, "istante", e.what());
        }
        auto& voci = d.Istanti[indice].Voci;
        // A new instant usually holds about as many vehicles as the one before it.
        if (voci.empty() && indice > 0) voci.reserve(d.Istanti[indice - 1].Voci.size() + 4);
        voci.emplace_back();
        Voce& voce = voci.back();
        voce.Chiave.assign(lettura.field(fields, i, colIdentificativo));
        Veicolo& v = voce.V;
        v.Modello = "none";
        v.Guidatore = "none";
        for (const ColonnaPresente& c : presenti) {
            const std::string_view f = lettura.field(fields, i, c);
            switch (kColonne[c.voce].campo) {
            case Campo::Istante: v.Istante = t; break;
            case Campo::Identificativo: v.Identificativo = lettura.integer(f, i, c); break;
            case Campo::Percorso: v.Percorso = lettura.integer(f, i, c); break;
            case Campo::CodiceVeicolo: v.CodiceVeicolo = lettura.integer(f, i, c); break;
            case Campo::Arco_Nodo_Iniziale: v.Arco_Nodo_Iniziale = lettura.integer(f, i, c); break;
            case Campo::Arco_Nodo_Finale: v.Arco_Nodo_Finale = lettura.integer(f, i, c); break;
            case Campo::Corsia: v.Corsia = lettura.integer(f, i, c); break;
            case Campo::Percorso_Nodo_Iniziale: v.Percorso_Nodo_Iniziale = lettura.integer(f, i, c); break;
            case Campo::Percorso_Nodo_Finale: v.Percorso_Nodo_Finale = lettura.integer(f, i, c); break;
            case Campo::Nodo_attuale: v.Nodo_attuale = lettura.integer(f, i, c); break;
            case Campo::In_sorpasso: v.In_sorpasso = lettura.flag(f, i, c); break;
            case Campo::Numero_di_sorpassi: v.Numero_di_sorpassi = lettura.integer(f, i, c); break;
            case Campo::incidentato: v.incidentato = lettura.flag(f, i, c); break;
            case Campo::Guidatore: v.Guidatore.assign(f); break;
            case Campo::Aggressivita: v.Aggressivita = lettura.number(f, i, c); break;
            case Campo::Tipo_di_flotta: v.Tipo_di_flotta = lettura.integer(f, i, c); break;
            case Campo::Modello: v.Modello.assign(f); break;
            case Campo::Accelerazione: v.Accelerazione = lettura.number(f, i, c); break;
            case Campo::Velocita: v.Velocita = lettura.number(f, i, c); break;
            case Campo::Spazio_percorso: v.Spazio_percorso = lettura.number(f, i, c); break;
            case Campo::Spazio_precedente: v.Spazio_precedente = lettura.number(f, i, c); break;
            case Campo::Spazio_in_DT: v.Spazio_in_DT = lettura.number(f, i, c); break;
            case Campo::Fattore_di_aderenza: v.Fattore_di_aderenza = lettura.number(f, i, c); break;
            case Campo::distanza_fra_veicoli: v.distanza_fra_veicoli.assign(f); break;
            case Campo::distanza_di_sicurezza: v.distanza_di_sicurezza = lettura.number(f, i, c); break;
            case Campo::Accelerazione_Max: v.Accelerazione_Max = lettura.number(f, i, c); break;
            case Campo::Decelerazione_Max: v.Decelerazione_Max = lettura.number(f, i, c); break;
            case Campo::Velocita_Max: v.Velocita_Max = lettura.number(f, i, c); break;
            case Campo::Lunghezza: v.Lunghezza = lettura.number(f, i, c); break;
            case Campo::Larghezza: v.Larghezza = lettura.number(f, i, c); break;
            case Campo::Altezza: v.Altezza = lettura.number(f, i, c); break;
            case Campo::Peso: v.Peso = lettura.number(f, i, c); break;
            case Campo::Emissioni: v.Emissioni = lettura.number(f, i, c); break;
            case Campo::Consumo_base: v.Consumo_base = lettura.number(f, i, c); break;
            case Campo::Tempo_da_fermo: v.Tempo_da_fermo = lettura.number(f, i, c); break;
            case Campo::distanza_di_sorpasso: v.distanza_di_sorpasso = lettura.number(f, i, c); break;
            case Campo::distanza_di_inserimento: v.distanza_di_inserimento = lettura.number(f, i, c); break;
            case Campo::GNSS: v.GNSS = lettura.flag(f, i, c); break;
            case Campo::GNSS_X: v.GNSS_X = lettura.number(f, i, c); break;
            case Campo::GNSS_Y: v.GNSS_Y = lettura.number(f, i, c); break;
            case Campo::GNSS_Accuratezza: v.GNSS_Accuratezza = lettura.number(f, i, c); break;
            case Campo::GNSS_Errore_Distanza: v.GNSS_Errore_Distanza = lettura.number(f, i, c); break;
            case Campo::GNSS_Errore_Angolo: v.GNSS_Errore_Angolo = lettura.number(f, i, c); break;
            case Campo::TopLeftX: v.Spigoli[TopLeft].X = float(lettura.number(f, i, c)); break;
            case Campo::TopLeftY: v.Spigoli[TopLeft].Y = float(lettura.number(f, i, c)); break;
            case Campo::LunghezzaSagoma: v.LunghezzaSagoma = lettura.number(f, i, c); break;
            case Campo::LarghezzaSagoma: v.LarghezzaSagoma = lettura.number(f, i, c); break;
            case Campo::AngoloRotazione: v.AngoloRotazione = normalizzaAngolo(lettura.number(f, i, c)); break;
            case Campo::TopRightX: v.Spigoli[TopRight].X = float(lettura.number(f, i, c)); break;
            case Campo::TopRightY: v.Spigoli[TopRight].Y = float(lettura.number(f, i, c)); break;
            case Campo::BottomRightX: v.Spigoli[BottomRight].X = float(lettura.number(f, i, c)); break;
            case Campo::BottomRightY: v.Spigoli[BottomRight].Y = float(lettura.number(f, i, c)); break;
            case Campo::BottomLeftX: v.Spigoli[BottomLeft].X = float(lettura.number(f, i, c)); break;
            case Campo::BottomLeftY: v.Spigoli[BottomLeft].Y = float(lettura.number(f, i, c)); break;
            }
        }
        calcolaRiquadro(v);
        estendi(d, v);
        applicaPesoPredefinito(v);
    }

    double scala;
    if (!NumberFormat::tryParseDouble(scalaTesto, scala))
        throw CommandError("Graphic drawing scale (scala_TXT): '" + scalaTesto + "' is not a valid number");
    result.Messaggio = completaDataset(d, dt, scala);
    return result;
}
