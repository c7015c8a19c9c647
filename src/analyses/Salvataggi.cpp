#include "analyses/Comandi.h"
#include "analyses/DipingiSessione.h"
#include "analyses/NomiFile.h"
#include "maps/Pittura.h"
#include "base/AtomicFile.h"
#include "analyses/TabellaCollisioni.h"

namespace {

template <typename Range>
std::string unisciConTab(const Range& campi)
{
    std::string riga;
    bool primo = true;
    for (const auto& c : campi) {
        if (!primo) riga += '\t';
        riga += c;
        primo = false;
    }
    return riga;
}

} // namespace

void salvaRisultati(const Sessione& s, const std::string& path) { writeLinesAtomically(path, s.Console); }

void salvaTabellaCollisioni(Sessione& s, const std::string& path)
{
    // Row by row into the file: a long table's whole text would weigh more than its numbers.
    const TabellaCollisioni& tabella = s.Tabella_TXT;
    AtomicFileWriter file(path);
    std::string testo = unisciConTab(TitoliTabella);
    testo += '\n';
    const long long n = static_cast<long long>(tabella.righe());
    s.Ui->setRange(0, n);
    for (long long k = 0; k < n; ++k) {
        if (k % 10 == 0) {
            s.Ui->setPosition(k);
            s.Ui->processEvents();
        }
        tabella.aggiungiRiga(size_t(k), testo);
        testo += '\n';
        if (testo.size() >= 1 << 20) {
            file.write(testo);
            testo.clear();
        }
    }
    s.Ui->setPosition(n);
    file.write(testo);
    file.close();
    s.FileScritti.push_back(path);
}

void salvaImmagini(Sessione& s, const std::string& path)
{
    completaPittura(s);
    const FileImmaginiSalvate file = fileImmaginiSalvate(path);
    salvaPng(s.Disegni.Disegno_IMG, file.Collisioni);
    salvaPng(s.Disegni.LegendaCollisioni_IMG, file.LegendaCollisioni, Disegni::DimensioneLegendaVuota);
    salvaPng(s.Disegni.Sbandamenti_IMG, file.Sbandamenti);
    salvaPng(s.Disegni.LegendaTipi_IMG, file.LegendaSbandamenti, Disegni::DimensioneLegendaVuota);
}
