#include "readers/LettoreKestrel.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/LineStream.h"
#include "base/ParallelTasks.h"
#include "readers/ListeRiservate.h"
#include "base/TextLines.h"
#include "model/Collisione.h"

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

const char* const MessaggioColonneMancanti =
    "Manca una delle colonne necessarie:\r\nidentificativo,Velocita\r\n"
    "Vehicle_Corner_TopLeft_X,Vehicle_Corner_TopLeft_Y\r\n"
    "Vehicle_Width\tVehicle_Height,Vehicle_RotationAn\r\n"
    "Vehicle_Corner_TopRight_X,Vehicle_Corner_TopRight_Y,Vehicle_Corner_BottomRight_X,"
    "Vehicle_Corner_BottomRight_Y,Vehicle_Corner_BottomLeft_X,Vehicle_Corner_BottomLeft_Y\"";

namespace {

// How a column's text becomes a field of the record.
enum class Tipo { Istante, Intero, Numero, Flag, Testo, Spigolo, Angolo };

struct Colonna {
    std::string_view nome;
    Tipo tipo;
    int32_t Veicolo::*intero = nullptr;
    double Veicolo::*numero = nullptr;
    bool Veicolo::*flag = nullptr;
    std::string Veicolo::*testo = nullptr;
    Spigolo spigolo = TopLeft;
    float PuntoF::*asse = nullptr;
};

constexpr Colonna intero(std::string_view nome, int32_t Veicolo::*campo) { return {nome, Tipo::Intero, campo}; }
constexpr Colonna numero(std::string_view nome, double Veicolo::*campo)
{
    return {nome, Tipo::Numero, nullptr, campo};
}
constexpr Colonna flag(std::string_view nome, bool Veicolo::*campo)
{
    return {nome, Tipo::Flag, nullptr, nullptr, campo};
}
constexpr Colonna testo(std::string_view nome, std::string Veicolo::*campo)
{
    return {nome, Tipo::Testo, nullptr, nullptr, nullptr, campo};
}
// Corners are kept in single precision.
constexpr Colonna spigolo(std::string_view nome, Spigolo k, float PuntoF::*asse)
{
    return {nome, Tipo::Spigolo, nullptr, nullptr, nullptr, nullptr, k, asse};
}

// The fields are filled in this order, so the first faulty field of a row is the one reported.
constexpr std::array<Colonna, 54> kColonne{{
    {"istante", Tipo::Istante},
    intero("identificativo", &Veicolo::Identificativo),
    intero("Percorso", &Veicolo::Percorso),
    intero("Veicolo", &Veicolo::CodiceVeicolo),
    intero("Arco_Nodo_Iniziale", &Veicolo::Arco_Nodo_Iniziale),
    intero("Arco_Nodo_Finale", &Veicolo::Arco_Nodo_Finale),
    intero("Corsia", &Veicolo::Corsia),
    intero("Percorso_Nodo_Iniziale", &Veicolo::Percorso_Nodo_Iniziale),
    intero("Percorso_Nodo_Finale", &Veicolo::Percorso_Nodo_Finale),
    intero("Nodo_attuale", &Veicolo::Nodo_attuale),
    flag("In_sorpasso", &Veicolo::In_sorpasso),
    intero("Numero_di_sorpassi", &Veicolo::Numero_di_sorpassi),
    flag("incidentato", &Veicolo::incidentato),
    testo("Guidatore", &Veicolo::Guidatore),
    numero("Aggressivit\xC3\xA0", &Veicolo::Aggressivita),
    intero("Tipo_di_flotta", &Veicolo::Tipo_di_flotta),
    testo("Modello", &Veicolo::Modello),
    numero("Accelerazione", &Veicolo::Accelerazione),
    numero("Velocit\xC3\xA0", &Veicolo::Velocita),
    numero("Spazio_percorso", &Veicolo::Spazio_percorso),
    numero("Spazio_precedente", &Veicolo::Spazio_precedente),
    numero("Spazio_in_DT", &Veicolo::Spazio_in_DT),
    numero("Fattore_di_aderenza", &Veicolo::Fattore_di_aderenza),
    testo("distanza_fra_veicoli", &Veicolo::distanza_fra_veicoli),
    numero("distanza_di_sicurezza", &Veicolo::distanza_di_sicurezza),
    numero("Accelerazione_Max", &Veicolo::Accelerazione_Max),
    numero("Decelerazione_Max", &Veicolo::Decelerazione_Max),
    numero("Velocit\xC3\xA0_Max", &Veicolo::Velocita_Max),
    numero("Lunghezza", &Veicolo::Lunghezza),
    numero("Larghezza", &Veicolo::Larghezza),
    numero("Altezza", &Veicolo::Altezza),
    numero("Peso", &Veicolo::Peso),
    numero("Emissioni", &Veicolo::Emissioni),
    numero("Consumo_base", &Veicolo::Consumo_base),
    numero("Tempo_da_fermo", &Veicolo::Tempo_da_fermo),
    numero("distanza_di_sorpasso", &Veicolo::distanza_di_sorpasso),
    numero("distanza_di_inserimento", &Veicolo::distanza_di_inserimento),
    flag("GNSS", &Veicolo::GNSS),
    numero("GNSS_X", &Veicolo::GNSS_X),
    numero("GNSS_Y", &Veicolo::GNSS_Y),
    numero("GNSS_Accuratezza", &Veicolo::GNSS_Accuratezza),
    numero("GNSS_Errore_Distanza", &Veicolo::GNSS_Errore_Distanza),
    numero("GNSS_Errore_Angolo", &Veicolo::GNSS_Errore_Angolo),
    spigolo("Vehicle_Corner_TopLeft_X", TopLeft, &PuntoF::X),
    spigolo("Vehicle_Corner_TopLeft_Y", TopLeft, &PuntoF::Y),
    numero("Vehicle_Width", &Veicolo::LunghezzaSagoma),
    numero("Vehicle_Height", &Veicolo::LarghezzaSagoma),
    {"Vehicle_RotationAngle", Tipo::Angolo},
    spigolo("Vehicle_Corner_TopRight_X", TopRight, &PuntoF::X),
    spigolo("Vehicle_Corner_TopRight_Y", TopRight, &PuntoF::Y),
    spigolo("Vehicle_Corner_BottomRight_X", BottomRight, &PuntoF::X),
    spigolo("Vehicle_Corner_BottomRight_Y", BottomRight, &PuntoF::Y),
    spigolo("Vehicle_Corner_BottomLeft_X", BottomLeft, &PuntoF::X),
    spigolo("Vehicle_Corner_BottomLeft_Y", BottomLeft, &PuntoF::Y),
}};

constexpr size_t kIstante = 0;
constexpr size_t kIdentificativo = 1;

// KESTREL files write numbers with a decimal comma.
constexpr NumberFormat::Format kFormato = NumberFormat::Comma;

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
        if (!NumberFormat::tryParseDouble(text, v, kFormato)) failNotValid(text, "number", line, c);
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

    // A field that leggiCampo refused: the reason its kind gives.
    [[noreturn, gnu::noinline, gnu::cold]] void failCampo(std::string_view text, size_t line,
                                                          const ColonnaPresente& c) const
    {
        switch (kColonne[c.voce].tipo) {
        case Tipo::Intero: failNotValid(text, "integer", line, c);
        case Tipo::Flag:
            try {
                NumberFormat::parseFlag(text, kFormato);
            } catch (const NumberFormat::ConversionError& e) {
                fail(line, kColonne[c.voce].nome, e.what());
            }
            break;
        default: break;
        }
        failNotValid(text, "number", line, c);
    }

private:
    const std::string& mPath;
};

// The text of the time field; the split is skipped when no quote comes before it.
std::string_view campoTempo(FieldSplitter& splitter, std::string_view line, size_t i, const ColonnaPresente& c,
                            const Lettura& lettura)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    const char* start = p;
    size_t k = 0;
    for (; p != end; ++p) {
        if (*p == '\t') {
            if (k == c.posizione) return std::string_view(start, size_t(p - start));
            ++k;
            start = p + 1;
        } else if (*p == '"') {
            return lettura.field(splitter.split(line), i, c);
        }
    }
    if (k == c.posizione) return std::string_view(start, size_t(end - start));
    return lettura.field(splitter.split(line), i, c);  // a short row: its message counts the fields
}

uint64_t dimensioneFile(const std::string& path)
{
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : uint64_t(n);
}

// Below this size a second thread costs more than it saves.
constexpr uint64_t kMinimoPerDividere = uint64_t(8) << 20;

// Parts per thread: the threads take the parts in turn as they finish, so that one that ran
// slower (its fresh pages cost more, the machine took its core) does not hold up the load.
constexpr unsigned kPartiPerFilo = 4;
constexpr unsigned kMassimoFili = 8;

// The threads of a load; 1 when the file is read whole on the caller's thread.
unsigned filiLettura(const std::string& path, const LetturaOpzioni& opzioni)
{
    if (opzioni.Fili == 1) return 1;
    if (opzioni.Fili >= 2) return std::min(opzioni.Fili, kMassimoFili);
    const unsigned nuclei = std::thread::hardware_concurrency();
    const bool dividi = nuclei >= 2 && dimensioneFile(path) >= kMinimoPerDividere;
    return dividi ? std::min(nuclei, kMassimoFili) : 1;
}

// The bytes of one part: a part starts with the first new instant past each multiple.
uint64_t passoParti(const std::string& path, unsigned fili)
{
    if (fili <= 1) return uint64_t(-1);
    return std::max<uint64_t>(dimensioneFile(path) / (uint64_t(fili) * kPartiPerFilo), 1);
}

// What every part of the rows pass shares, read-only.
struct Schema {
    const Lettura& lettura;
    const std::vector<ColonnaPresente>& presenti;
    ColonnaPresente colIstante;
    ColonnaPresente colIdentificativo;
    const LetturaOpzioni& opzioni;
    const std::string& path;
    // A layout known at compile time, or none.
    enum class Tracciato { Altro, Simulatore, Tabella } tracciato = Tracciato::Altro;
};
using Tracciato = Schema::Tracciato;

// A field of kind T read the way the row-by-row filling reads it, short forms inline: false
// where that filling would fail. With `col` a compile-time column every access folds away.
template <Tipo T>
[[gnu::always_inline]] inline bool campoDiTipo(const Colonna& col, std::string_view f, Veicolo& v)
{
    if constexpr (T == Tipo::Intero) {
        return NumberFormat::tryParseShortInt32(f, v.*col.intero) || NumberFormat::tryParseInt32(f, v.*col.intero);
    } else if constexpr (T == Tipo::Flag) {
        if (f == "False") v.*col.flag = false;
        else if (f == "True") v.*col.flag = true;
        else {
            try {
                v.*col.flag = NumberFormat::parseFlag(f, kFormato);
            } catch (const NumberFormat::ConversionError&) {
                return false;
            }
        }
        return true;
    } else if constexpr (T == Tipo::Testo) {
        (v.*col.testo).assign(f);
        return true;
    } else {
        double x;
        if (!NumberFormat::tryParseShortDecimal(f, kFormato.decimal, x) && !NumberFormat::tryParseDouble(f, x, kFormato))
            return false;
        if constexpr (T == Tipo::Istante) v.Istante = x;
        else if constexpr (T == Tipo::Numero) v.*col.numero = x;
        else if constexpr (T == Tipo::Spigolo) v.Spigoli[col.spigolo].*col.asse = float(x);
        else v.AngoloRotazione = normalizzaAngolo(x);
        return true;
    }
}

[[gnu::always_inline]] inline bool leggiCampo(const Colonna& col, std::string_view f, Voce& voce)
{
    switch (col.tipo) {
    case Tipo::Istante: return campoDiTipo<Tipo::Istante>(col, f, voce.V);
    case Tipo::Numero: return campoDiTipo<Tipo::Numero>(col, f, voce.V);
    case Tipo::Spigolo: return campoDiTipo<Tipo::Spigolo>(col, f, voce.V);
    case Tipo::Angolo: return campoDiTipo<Tipo::Angolo>(col, f, voce.V);
    case Tipo::Intero: return campoDiTipo<Tipo::Intero>(col, f, voce.V);
    case Tipo::Flag: return campoDiTipo<Tipo::Flag>(col, f, voce.V);
    case Tipo::Testo: return campoDiTipo<Tipo::Testo>(col, f, voce.V);
    }
    return false;
}

// Column layouts whose rows are read by code laid out at compile time for them: the
// simulator's 54 columns and the 14 of a saved table.
constexpr std::array<std::string_view, 54> kTracciatoSimulatore{
    "istante", "identificativo", "Percorso", "Veicolo", "Tipo_di_flotta", "Modello", "Guidatore",
    "Aggressivit\xC3\xA0", "Arco_Nodo_Iniziale", "Arco_Nodo_Finale", "Corsia", "Percorso_Nodo_Iniziale",
    "Percorso_Nodo_Finale", "Nodo_attuale", "In_sorpasso", "Numero_di_sorpassi", "incidentato", "Accelerazione",
    "Velocit\xC3\xA0", "Spazio_percorso", "Spazio_precedente", "Spazio_in_DT", "Fattore_di_aderenza",
    "distanza_fra_veicoli", "distanza_di_sicurezza", "distanza_di_sorpasso", "distanza_di_inserimento",
    "Accelerazione_Max", "Decelerazione_Max", "Velocit\xC3\xA0_Max", "Lunghezza", "Larghezza", "Altezza", "Peso",
    "Emissioni", "Consumo_base", "Tempo_da_fermo", "GNSS", "GNSS_X", "GNSS_Y", "GNSS_Accuratezza",
    "GNSS_Errore_Distanza", "GNSS_Errore_Angolo", "Vehicle_Corner_TopLeft_X", "Vehicle_Corner_TopLeft_Y",
    "Vehicle_Width", "Vehicle_Height", "Vehicle_RotationAngle", "Vehicle_Corner_TopRight_X",
    "Vehicle_Corner_TopRight_Y", "Vehicle_Corner_BottomRight_X", "Vehicle_Corner_BottomRight_Y",
    "Vehicle_Corner_BottomLeft_X", "Vehicle_Corner_BottomLeft_Y"};
constexpr std::array<std::string_view, 14> kTracciatoTabella{
    "istante", "identificativo", "Velocit\xC3\xA0", "Vehicle_Corner_TopLeft_X", "Vehicle_Corner_TopLeft_Y",
    "Vehicle_Width", "Vehicle_Height", "Vehicle_RotationAngle", "Vehicle_Corner_TopRight_X",
    "Vehicle_Corner_TopRight_Y", "Vehicle_Corner_BottomRight_X", "Vehicle_Corner_BottomRight_Y",
    "Vehicle_Corner_BottomLeft_X", "Vehicle_Corner_BottomLeft_Y"};

constexpr size_t voceDi(std::string_view nome)
{
    for (size_t k = 0; k < kColonne.size(); ++k)
        if (kColonne[k].nome == nome) return k;
    return kColonne.size();
}

template <const auto& Tracciato>
constexpr bool tracciatoNoto()
{
    for (std::string_view nome : Tracciato)
        if (voceDi(nome) == kColonne.size()) return false;
    return true;
}
static_assert(tracciatoNoto<kTracciatoSimulatore>() && tracciatoNoto<kTracciatoTabella>());

// Field K of kColonne, with its kind and destination known at compile time.
template <size_t K>
[[gnu::always_inline]] inline bool campoFisso(std::string_view f, Voce& voce)
{
    if constexpr (K == kIdentificativo) voce.Chiave.assign(f);
    return campoDiTipo<kColonne[K].tipo>(kColonne[K], f, voce.V);
}

template <const auto& Tracciato, size_t... P>
bool campiFissi(const std::string_view* campi, Voce& voce, std::index_sequence<P...>)
{
    bool buono = true;
    ((buono = campoFisso<voceDi(Tracciato[P])>(campi[P], voce) && buono), ...);
    return buono;
}

// The first N fields of a line; false when it has fewer or holds a quote (quoted fields are
// the general way's).
template <size_t N>
bool dividiCampi(std::string_view line, std::array<std::string_view, N>& campi)
{
    const char* const end = line.data() + line.size();
    const char* start = line.data();
    const char* p = start;
    size_t n = 0;
    auto resto = [&](const char* da) { return std::memchr(da, '"', size_t(end - da)) == nullptr; };
#ifdef __SSE2__
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i virgolette = _mm_set1_epi8('"');
    for (; end - p >= 16; p += 16) {
        const __m128i blocco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(blocco, virgolette)) != 0) return false;
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(blocco, tab)));
        while (mask != 0) {
            const char* at = p + __builtin_ctz(mask);
            campi[n] = std::string_view(start, size_t(at - start));
            if (++n == N) return resto(p + 16);
            start = at + 1;
            mask &= mask - 1;
        }
    }
#endif
    for (; p != end; ++p) {
        if (*p == '"') return false;
        if (*p == '\t') {
            campi[n] = std::string_view(start, size_t(p - start));
            if (++n == N) return resto(p + 1);
            start = p + 1;
        }
    }
    campi[n] = std::string_view(start, size_t(end - start));
    return ++n == N;
}

template <const auto& Tracciato>
bool rigaFissa(std::string_view line, Voce& voce)
{
    constexpr size_t N = Tracciato.size();
    std::array<std::string_view, N> campi;
    if (!dividiCampi(line, campi)) return false;
    // Texts the layout does not hold read "none".
    constexpr bool conModello = std::find(Tracciato.begin(), Tracciato.end(), "Modello") != Tracciato.end();
    constexpr bool conGuidatore = std::find(Tracciato.begin(), Tracciato.end(), "Guidatore") != Tracciato.end();
    if constexpr (!conModello) voce.V.Modello = "none";
    if constexpr (!conGuidatore) voce.V.Guidatore = "none";
    return campiFissi<Tracciato>(campi.data(), voce, std::make_index_sequence<N>{});
}

// Whether the columns read are exactly the layout's, each at its place.
template <const auto& Tracciato>
bool eTracciato(const std::vector<ColonnaPresente>& presenti)
{
    if (presenti.size() != Tracciato.size()) return false;
    for (const ColonnaPresente& c : presenti)
        if (c.posizione >= Tracciato.size() || voceDi(Tracciato[c.posizione]) != c.voce) return false;
    return true;
}

// A row of a layout known at compile time, read in one pass: false, with the record half
// filled, for a row that holds a quote, too few fields or a field that does not convert; the
// field-by-field reading then reads it again and reports its first fault.
bool leggiRigaFissa(const Schema& s, std::string_view line, Voce& voce)
{
    switch (s.tracciato) {
    case Tracciato::Simulatore: return rigaFissa<kTracciatoSimulatore>(line, voce);
    case Tracciato::Tabella: return rigaFissa<kTracciatoTabella>(line, voce);
    case Tracciato::Altro: break;
    }
    return false;
}

// No line, no part: a line or a part not found (yet).
constexpr size_t kNessuna = size_t(-1);

// A run of rows read by one thread: lines [inizio, fine), the first at byte `offset` and in
// instant `istante` (or later: instants without rows are passed over), the last before instant
// `istanteFine`.
struct Parte {
    Parte(size_t primaRiga, size_t ultimaRiga) : inizio(primaRiga), fine(ultimaRiga) {}
    size_t inizio;
    uint64_t offset = 0;
    size_t fine;
    size_t istante = 0;
    size_t istanteFine = 0;
    double estensioneX = 0;
    double estensioneY = 0;
    std::exception_ptr errore;  // the part stops at its first fault
};

void leggiRighe(const Schema& s, StatoDataset& d, const std::vector<uint32_t>& conteggi, Parte& parte)
{
    if (parte.inizio >= parte.fine) return;  // empty
    // Each part takes its own lists, so that the fresh memory is faulted on both threads.
    allocaIstanti(d.Istanti, conteggi, parte.istante, parte.istanteFine);
    riservaIstanti(d.Istanti, conteggi, parte.istante, parte.istanteFine);
    const Lettura& lettura = s.lettura;
    LineStream in(s.path);
    if (parte.offset > 0) in.seek(parte.offset, parte.inizio);
    FieldSplitter splitter('\t');
    std::string_view line;
    size_t indice = parte.istante;
    uint32_t resto = indice < conteggi.size() ? conteggi[indice] : 0;
    // Instants only move forward in file order: the counts tell each row its instant. False
    // when they are used up, which a file changed while it was read can do.
    auto prossimoPosto = [&] {
        while (resto == 0) {
            if (indice + 1 >= parte.istanteFine) return false;
            resto = conteggi[++indice];
        }
        return true;
    };
    auto completa = [&](Veicolo& v) {
        calcolaRiquadro(v);
        if (v.MaxX > parte.estensioneX) parte.estensioneX = v.MaxX;
        if (v.MaxY > parte.estensioneY) parte.estensioneY = v.MaxY;
        applicaPesoPredefinito(v);
    };
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        if (i >= parte.fine) break;
        controllaAnnulla(s.opzioni, s.path, i);
        if (i < parte.inizio || isBlankLine(line)) continue;
        const bool posto = prossimoPosto();
        if (posto && s.tracciato != Tracciato::Altro) {
            auto& voci = d.Istanti[indice].Voci;
            Voce& voce = voci.emplace_back();
            if (leggiRigaFissa(s, line, voce)) {
                --resto;
                completa(voce.V);
                continue;
            }
            voci.pop_back();
        }
        // Field by field: the time first, so that a row whose time does not convert is reported
        // as such, then every column in the order of kColonne, so that the first faulty one is.
        const auto& fields = splitter.split(line);
        lettura.number(lettura.field(fields, i, s.colIstante), i, s.colIstante);
        if (!posto) throw IoError(s.path + ": the file changed while it was read (line " + std::to_string(i + 1) + ")");
        --resto;
        Voce& voce = d.Istanti[indice].Voci.emplace_back();
        voce.Chiave.assign(lettura.field(fields, i, s.colIdentificativo));
        voce.V.Modello = "none";
        voce.V.Guidatore = "none";
        for (const ColonnaPresente& c : s.presenti) {
            const std::string_view f = lettura.field(fields, i, c);
            if (!leggiCampo(kColonne[c.voce], f, voce)) lettura.failCampo(f, i, c);
        }
        completa(voce.V);
    }
}

void leggiParte(const Schema& s, StatoDataset& d, const std::vector<uint32_t>& conteggi, Parte& parte)
{
    try {
        leggiRighe(s, d, conteggi, parte);
    } catch (...) {
        parte.errore = std::current_exception();
    }
}

} // namespace

DatasetLetto leggiKestrel(const std::string& path) { return leggiKestrel(path, LetturaOpzioni{}); }

DatasetLetto leggiKestrel(const std::string& path, const LetturaOpzioni& opzioni)
{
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
    double dt = -1;
    double t0 = 0;
    size_t primaRiga = kNessuna;
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        controllaAnnulla(opzioni, path, i);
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
        costruttore.emplace(d.Istanti, dt, t0, kFormato);
    } catch (const std::runtime_error& e) {
        lettura.fail(primaRiga, "istante", e.what());
    }

    // Placing pass: only the times, so that every instant is opened exactly as a row-by-row
    // load opens it and its rows are counted. Instants only move forward in file order, so the
    // counts alone tell each later row its instant, and its list can be allocated once, whole.
    std::vector<uint32_t> conteggi;
    std::vector<Parte> parti{Parte(primaRiga, kNessuna)};
    const unsigned fili = filiLettura(path, opzioni);
    const uint64_t passo = passoParti(path, fili);
    uint64_t taglio = passo;  // the offset past which the next part may start
    std::exception_ptr erroreTempi;  // the first row whose time cannot be placed
    in.rewind();
    size_t ultimo = kNessuna;
    while (in.next(line)) {
        const size_t i = in.lineIndex();
        controllaAnnulla(opzioni, path, i);
        if (i < primaRiga || isBlankLine(line)) continue;
        size_t indice;
        try {
            const double t = lettura.number(campoTempo(splitter, line, i, colIstante, lettura), i, colIstante);
            try {
                indice = costruttore->colloca(t);
            } catch (const std::runtime_error& e) {
                lettura.fail(i, "istante", e.what());
            }
        } catch (const ParseError&) {
            // Reported only if no earlier row fails on another field.
            erroreTempi = std::current_exception();
            parti.back().fine = i;
            break;
        }
        if (indice >= conteggi.size()) conteggi.resize(indice + 1, 0);
        ++conteggi[indice];
        // A part starts with the first new instant past each multiple of the part's size.
        if (indice != ultimo && ultimo != kNessuna && in.lineOffset() >= taglio) {
            parti.back().fine = i;
            Parte& nuova = parti.emplace_back(i, kNessuna);
            nuova.offset = in.lineOffset();
            nuova.istante = indice;
            taglio = (in.lineOffset() / passo + 1) * passo;
        }
        ultimo = indice;
    }

    // Rows: each part through a stream of its own, the parts taken in turn by the threads;
    // every row goes to its own instant, so the parts never share a list. Each part allocates
    // its instants' lists whole before it reads, on the thread that reads it.
    Schema schema{lettura, presenti, colIstante, colIdentificativo, opzioni, path};
    if (eTracciato<kTracciatoSimulatore>(presenti)) schema.tracciato = Tracciato::Simulatore;
    else if (eTracciato<kTracciatoTabella>(presenti)) schema.tracciato = Tracciato::Tabella;
    preparaAllocazione(conteggi);
    for (size_t k = 0; k < parti.size(); ++k)
        parti[k].istanteFine = k + 1 < parti.size() ? parti[k + 1].istante : conteggi.size();
    {
        ParallelTasks compiti(unsigned(std::min<size_t>(fili, parti.size())));
        compiti.start(parti.size(), [&](size_t k) { leggiParte(schema, d, conteggi, parti[k]); });
        compiti.wait();
    }
    concludiAllocazione();
    // The first fault in file order: the parts' in their order, then the time that failed.
    for (const Parte& p : parti)
        if (p.errore) std::rethrow_exception(p.errore);
    if (erroreTempi) std::rethrow_exception(erroreTempi);
    d.EstensioneX = 0;
    d.EstensioneY = 0;
    for (const Parte& p : parti) {
        if (p.estensioneX > d.EstensioneX) d.EstensioneX = p.estensioneX;
        if (p.estensioneY > d.EstensioneY) d.EstensioneY = p.estensioneY;
    }

    result.Formato = kFormato;
    result.Messaggio = completaDataset(d, dt, kFormato);
    return result;
}
