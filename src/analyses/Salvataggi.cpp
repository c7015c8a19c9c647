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
    std::vector<std::string> righe;
    righe.reserve(s.Tabella_TXT.size() + 1);
    righe.push_back(unisciConTab(TitoliTabella));
    const long long n = static_cast<long long>(s.Tabella_TXT.size());
    s.Ui->setRange(0, n);
    for (long long k = 0; k < n; ++k) {
        if (k % 10 == 0) {
            s.Ui->setPosition(k);
            s.Ui->processEvents();
        }
        righe.push_back(unisciConTab(s.Tabella_TXT[size_t(k)]));
    }
    s.Ui->setPosition(n);
    writeLinesAtomically(path, righe);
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
