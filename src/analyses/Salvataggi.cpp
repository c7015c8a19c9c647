#include "analyses/Comandi.h"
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

void salvaImmagini(const Sessione& s, const std::string& path)
{
    const std::string estensione = ".png";
    std::string base = path;
    if (base.size() >= estensione.size() && base.compare(base.size() - estensione.size(), estensione.size(), estensione) == 0)
        base.resize(base.size() - estensione.size());
    salvaPng(s.Disegni.Disegno_IMG, path);
    salvaPng(s.Disegni.LegendaCollisioni_IMG, base + " - Legenda.png", Disegni::DimensioneLegendaVuota);
    salvaPng(s.Disegni.Sbandamenti_IMG, base + " - Tipi sbandamenti.png");
    salvaPng(s.Disegni.LegendaTipi_IMG, base + " - Tipi sbandamenti - Legenda.png", Disegni::DimensioneLegendaVuota);
}
