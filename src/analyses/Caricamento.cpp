#include "analyses/Comandi.h"

#include "analyses/LetturaAnticipata.h"
#include "maps/DisegnoRete.h"
#include "model/Errors.h"
#include "model/NumberFormat.h"
#include "readers/LettoreKestrel.h"
#include "readers/LettoreRete.h"
#include "readers/LettoreSsam.h"
#include "readers/LettoreTrj.h"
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

QImage immagineBianca(int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

double scalaDa(const CampiImpostazioni& campi, char separatore)
{
    double scala;
    if (!NumberFormat::tryParseDouble(campi.scala_TXT, scala, separatore))
        throw CommandError("Graphic drawing scale (scala_TXT): '" + campi.scala_TXT + "' is not a valid number");
    return scala;
}

// Name, title and file list change before the file is read, as they do in the product.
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

template <typename Lettore>
void carica(Sessione& s, Lettore lettore)
{
    // A failed load leaves no dataset; freeing the old one first also halves the peak memory.
    s.Dataset.Istanti = ListeIstanti();
    DatasetLetto letto = lettore();
    StatoDataset& d = s.Dataset;
    if (letto.Completo) {
        d.Istanti = std::move(letto.Dataset.Istanti);
        d.EstensioneX = letto.Dataset.EstensioneX;
        d.EstensioneY = letto.Dataset.EstensioneY;
        d.LarghezzaDisegno = letto.Dataset.LarghezzaDisegno;
        d.AltezzaDisegno = letto.Dataset.AltezzaDisegno;
        s.Disegni.Disegno_IMG = immagineBianca(d.LarghezzaDisegno, d.AltezzaDisegno);
        s.Disegni.Mappa_IMG = immagineBianca(d.LarghezzaDisegno, d.AltezzaDisegno);
    }
    if (letto.Messaggio) s.Ui->messaggio(*letto.Messaggio);
}

// An SSAM load (text or binary) offers to save what it read as a KESTREL table, except in a
// pooled analysis.
void offriTabellaConvertita(Sessione& s)
{
    if (s.Dataset.AnalisiMultiplaInCorso) return;
    const auto scelto = s.Ui->chiediFileSalvataggio(".txt", FiltroTabellaConvertita, s.Dataset.NomeDataset);
    if (scelto) scriviTabellaKestrel(s.Dataset.Istanti, *scelto);
}

// The records of a read done ahead, finished as the readers finish them: its error, or the
// image sizes at the scale typed at this moment (the field may have changed while the read
// ran), parsed with the comma as the readers parse it.
DatasetLetto completaLettura(const Sessione& s, LetturaAnticipata& lettura)
{
    DatasetLetto letto = lettura.prendi();
    if (!letto.Completo) return letto;
    const double scala = scalaDa(s.Campi, ',');
    letto.Dataset.LarghezzaDisegno = NumberFormat::rnd(scala * letto.Dataset.EstensioneX);
    letto.Dataset.AltezzaDisegno = NumberFormat::rnd(scala * letto.Dataset.EstensioneY);
    return letto;
}

// The steps of a KESTREL and of an SSAM load around the reading itself, which `leggi` does
// (a reader now, or a read done ahead). A .trj file is an SSAM file in binary: the same steps,
// with its own extension for the file list.
template <typename Lettore>
void caricaKestrel(Sessione& s, const std::string& path, Lettore leggi)
{
    NumberFormat::setDecimalSeparator(',');
    preparaCaricamento(s, path, ".txt");
    carica(s, leggi);
}

template <typename Lettore>
void caricaSsam(Sessione& s, const std::string& path, const char* estensione, Lettore leggi)
{
    preparaCaricamento(s, path, estensione);
    carica(s, leggi);
    offriTabellaConvertita(s);
}

} // namespace

void caricaDatasetKestrel(Sessione& s, const std::string& path)
{
    caricaKestrel(s, path, [&] { return leggiKestrel(path, s.Campi.scala_TXT); });
}

void caricaDatasetSsam(Sessione& s, const std::string& path)
{
    caricaSsam(s, path, ".csv", [&] {
        return leggiSsam(path, s.Campi.scala_TXT, [&s](const std::string& riga) { s.Console.push_back(riga); });
    });
}

void caricaDatasetTrj(Sessione& s, const std::string& path)
{
    caricaSsam(s, path, ".trj", [&] {
        return leggiTrj(path, s.Campi.scala_TXT, [&s](const std::string& riga) { s.Console.push_back(riga); });
    });
}

void caricaDatasetLetto(Sessione& s, LetturaAnticipata& lettura)
{
    const std::string& path = lettura.path();
    if (lettura.tipoSorgente() == "KESTREL") {
        caricaKestrel(s, path, [&] { return completaLettura(s, lettura); });
        return;
    }
    caricaSsam(s, path, lettura.tipoSorgente() == "TRJ" ? ".trj" : ".csv", [&] {
        lettura.attendi();
        // The lines the reader wrote while it ran, also those before a failure.
        s.Console.insert(s.Console.end(), lettura.console().begin(), lettura.console().end());
        DatasetLetto letto = completaLettura(s, lettura);
        // The SSAM reader switches to the comma once it succeeded.
        NumberFormat::setDecimalSeparator(',');
        return letto;
    });
}

void caricaDatasetDaLista(Sessione& s, const std::string& path)
{
    if (s.Dataset.TipoSorgente == "KESTREL")
        caricaDatasetKestrel(s, path);
    else if (s.Dataset.TipoSorgente == "TRJ")
        caricaDatasetTrj(s, path);
    else
        caricaDatasetSsam(s, path);
}

void caricaTraiettorieKestrel(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "KESTREL";
    s.Dataset.AnalisiMultiplaInCorso = false;
    caricaDatasetKestrel(s, path);
}

void caricaTraiettorieSsam(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "SSAM";
    s.Dataset.AnalisiMultiplaInCorso = false;
    caricaDatasetSsam(s, path);
}

void caricaTraiettorieTrj(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "TRJ";
    s.Dataset.AnalisiMultiplaInCorso = false;
    caricaDatasetTrj(s, path);
}

void caricaRete(Sessione& s, const std::string& path)
{
    Rete rete = leggiRete(path);
    const double scala = scalaDa(s.Campi, NumberFormat::decimalSeparator());
    s.Rete = std::move(rete);
    s.Imp.Scala = scala;
    const int width = NumberFormat::rnd(s.Dataset.EstensioneX * scala);
    const int height = NumberFormat::rnd(s.Dataset.EstensioneY * scala);
    s.Disegni.Disegno_IMG = immagineBianca(width, height);
    s.Disegni.Sbandamenti_IMG = immagineBianca(width, height);
    disegnaRete(s.Disegni.Disegno_IMG, s.Rete, scala);
    disegnaRete(s.Disegni.Sbandamenti_IMG, s.Rete, scala);
}

void esportaTabellaKestrel(const Sessione& s, const std::string& path)
{
    scriviTabellaKestrel(s.Dataset.Istanti, path);
}
