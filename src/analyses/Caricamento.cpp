#include "analyses/Comandi.h"

#include "analyses/LetturaAnticipata.h"
#include "analyses/LetturaImpostazioni.h"
#include "maps/Pittura.h"
#include "maps/DisegnoRete.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "readers/LettoreKestrel.h"
#include "readers/LettoreRete.h"
#include "readers/LettoreSsam.h"
#include "readers/TabellaKestrel.h"

#include <algorithm>

const char* const FiltroTabellaConvertita = "file di testo|*.txt";

namespace {

// The file name without its folder and without its last four characters (whatever they are).
std::string nomeSenzaEstensione(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string nome = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int k = 0; k < 4 && !nome.empty(); ++k) {
        // Characters, not bytes: drop UTF-8 continuation bytes with their lead byte.
        while (!nome.empty() && (static_cast<unsigned char>(nome.back()) & 0xC0) == 0x80) nome.pop_back();
        if (!nome.empty()) nome.pop_back();
    }
    return nome;
}

std::string cartellaDi(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash);
}

// Name, title and file list change before the file is read.
void preparaCaricamento(Sessione& s, const std::string& path, const std::string& estensione)
{
    StatoDataset& d = s.Dataset;
    d.NomeDataset = nomeSenzaEstensione(path);
    s.TitoloFinestra = "Analisi distrazione alla guida - " + d.NomeDataset;
    if (!(d.AnalisiMultiplaInCorso && s.Campi.AnalizzaFileSingolarmente)) {
        d.CartellaDataset = cartellaDi(path);
        d.ListaFile = elencaFile(d.CartellaDataset + d.SeparatoreCartelle, estensione);
    }
}

// Whether a load comes from the user (the missing-column message is shown to them) or from
// a list (the file fails to load like any other faulty file).
enum class Origine { Utente, Lista };

// The records read are swapped in, and the drawings sized at the scale typed now, only once
// both are known to be good. False when the file lacks the needed columns.
template <typename Lettore>
bool carica(Sessione& s, Lettore lettore, Origine origine, const std::string& path)
{
    // A failed load leaves no dataset; freeing the old one first also halves the peak memory.
    s.Dataset.Istanti = ListeIstanti();
    DatasetLetto letto = lettore();
    StatoDataset& d = s.Dataset;
    if (letto.Completo) {
        const DimensioniDisegno dimensioni =
            dimensioniDisegno(letto.Dataset.EstensioneX, letto.Dataset.EstensioneY, leggiScala(s.Campi, letto.Formato));
        d.Istanti = std::move(letto.Dataset.Istanti);
        d.EstensioneX = letto.Dataset.EstensioneX;
        d.EstensioneY = letto.Dataset.EstensioneY;
        d.LarghezzaDisegno = dimensioni.Larghezza;
        d.AltezzaDisegno = dimensioni.Altezza;
        using Pittura::Risoluzione;
        s.Disegni.Disegno_IMG = Pittura::immagineBianca(d.LarghezzaDisegno, d.AltezzaDisegno, Risoluzione::Piattaforma);
        s.Disegni.Mappa_IMG = Pittura::immagineBianca(d.LarghezzaDisegno, d.AltezzaDisegno, Risoluzione::Piattaforma);
    }
    s.Formato = letto.Formato;
    if (!letto.Completo && origine == Origine::Lista)
        throw ParseError(path + ": " + letto.Messaggio.value_or(MessaggioColonneMancanti));
    if (letto.Messaggio) s.Ui->messaggio(*letto.Messaggio);
    return letto.Completo;
}

// An SSAM load offers to save what it read as a KESTREL table, except in a pooled analysis.
void offriTabellaConvertita(Sessione& s)
{
    if (s.Dataset.AnalisiMultiplaInCorso) return;
    const auto scelto = s.Ui->chiediFileSalvataggio(".txt", FiltroTabellaConvertita, s.Dataset.NomeDataset);
    if (scelto) scriviTabellaKestrel(s.Dataset.Istanti, *scelto, s.Formato);
}

// The steps of a KESTREL and of an SSAM load around the reading itself, which `leggi` does
// (a reader now, or a read done ahead).
// A KESTREL load switches to the comma before it reads, whatever comes of it; an SSAM load
// only once it succeeded.
template <typename Lettore>
bool caricaKestrel(Sessione& s, const std::string& path, Lettore leggi, Origine origine = Origine::Lista)
{
    s.Formato = NumberFormat::Comma;
    preparaCaricamento(s, path, ".txt");
    return carica(s, leggi, origine, path);
}

template <typename Lettore>
bool caricaSsam(Sessione& s, const std::string& path, Lettore leggi, Origine origine = Origine::Lista)
{
    preparaCaricamento(s, path, ".csv");
    const bool caricato = carica(s, leggi, origine, path);
    offriTabellaConvertita(s);
    return caricato;
}

} // namespace

void caricaDatasetKestrel(Sessione& s, const std::string& path)
{
    caricaKestrel(s, path, [&] { return leggiKestrel(path); });
}

void caricaDatasetSsam(Sessione& s, const std::string& path)
{
    caricaSsam(s, path, [&] {
        return leggiSsam(path, [&s](const std::string& riga) { s.Console.push_back(riga); });
    });
}

void caricaDatasetLetto(Sessione& s, LetturaAnticipata& lettura)
{
    const std::string& path = lettura.path();
    if (lettura.tipoSorgente() == "KESTREL") {
        caricaKestrel(s, path, [&] { return lettura.prendi(); });
        return;
    }
    caricaSsam(s, path, [&] {
        lettura.attendi();
        // The lines the reader wrote while it ran, also those before a failure.
        s.Console.insert(s.Console.end(), lettura.console().begin(), lettura.console().end());
        return lettura.prendi();
    });
}

void caricaDatasetDaLista(Sessione& s, const std::string& path)
{
    if (s.Dataset.TipoSorgente == "KESTREL")
        caricaDatasetKestrel(s, path);
    else
        caricaDatasetSsam(s, path);
}

bool caricaTraiettorieKestrel(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "KESTREL";
    s.Dataset.AnalisiMultiplaInCorso = false;
    return caricaKestrel(s, path, [&] { return leggiKestrel(path); }, Origine::Utente);
}

bool caricaTraiettorieSsam(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "SSAM";
    s.Dataset.AnalisiMultiplaInCorso = false;
    return caricaSsam(
        s, path,
        [&] { return leggiSsam(path, [&s](const std::string& riga) { s.Console.push_back(riga); }); },
        Origine::Utente);
}

void caricaRete(Sessione& s, const std::string& path)
{
    Rete rete = leggiRete(path, s.Formato);
    const double scala = leggiScala(s.Campi, s.Formato);
    s.Rete = std::move(rete);
    s.Imp.Scala = scala;
    const DimensioniDisegno dimensioni = dimensioniDisegno(s.Dataset.EstensioneX, s.Dataset.EstensioneY, scala);
    using Pittura::Risoluzione;
    s.Disegni.Disegno_IMG = Pittura::immagineBianca(dimensioni.Larghezza, dimensioni.Altezza, Risoluzione::Piattaforma);
    s.Disegni.Sbandamenti_IMG =
        Pittura::immagineBianca(dimensioni.Larghezza, dimensioni.Altezza, Risoluzione::Piattaforma);
    disegnaRete(s.Disegni.Disegno_IMG, s.Rete, scala);
    disegnaRete(s.Disegni.Sbandamenti_IMG, s.Rete, scala);
}

void esportaTabellaKestrel(const Sessione& s, const std::string& path)
{
    scriviTabellaKestrel(s.Dataset.Istanti, path, s.Formato);
}
