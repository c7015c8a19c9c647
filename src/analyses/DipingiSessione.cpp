#include "analyses/DipingiSessione.h"

#include "analyses/Sessione.h"
#include "maps/Pittura.h"
#include "base/NumberFormat.h"

#include <QPainter>

#include <cstring>
#include <stdexcept>

namespace {

void punto(QImage& image, double scala, PuntoF p, uint32_t colore)
{
    if (image.isNull()) return;
    const int px = NumberFormat::rnd(scala * double(p.X));
    const int py = NumberFormat::rnd(scala * double(p.Y));
    QPainter painter(&image);
    Pittura::prepara(painter);
    Pittura::linea(painter, px, py, px + 1, py + 1, colore);
}

} // namespace

QImage& immagineBersaglio(Sessione& s, PitturaDifferita::Bersaglio b)
{
    switch (b) {
    case PitturaDifferita::Disegno: return s.Disegni.Disegno_IMG;
    case PitturaDifferita::Sbandamenti: return s.Disegni.Sbandamenti_IMG;
    case PitturaDifferita::Mappa: return s.Disegni.Mappa_IMG;
    case PitturaDifferita::LegendaCollisioni: return s.Disegni.LegendaCollisioni_IMG;
    case PitturaDifferita::LegendaTipi: return s.Disegni.LegendaTipi_IMG;
    default: break;
    }
    throw std::logic_error("an area window's images are not one image");
}

void dipingi(Sessione& s, PitturaDifferita::Bersaglio b, PitturaDifferita::Lavoro lavoro)
{
    if (!s.Pittura.Differita) {
        lavoro(s);
        return;
    }
    s.Pittura.Passi[size_t(b)].push_back({std::move(lavoro), 0, {}});
}

void ridipingi(Sessione& s, PitturaDifferita::Bersaglio b, PitturaDifferita::Lavoro lavoro)
{
    s.Pittura.Passi[size_t(b)].clear();
    dipingi(s, b, std::move(lavoro));
}

void dipingiPunto(Sessione& s, PitturaDifferita::Bersaglio b, double scala, PuntoF p, uint32_t colore)
{
    if (!s.Pittura.Differita) {
        punto(immagineBersaglio(s, b), scala, p, colore);
        return;
    }
    std::vector<PitturaDifferita::Passo>& passi = s.Pittura.Passi[size_t(b)];
    // Compared bit for bit: a scale that is not a number still gets a run of its own.
    if (passi.empty() || passi.back().Dipinto || std::memcmp(&passi.back().Scala, &scala, sizeof scala) != 0)
        passi.push_back({{}, scala, {}});
    passi.back().Punti.emplace_back(p, colore);
}

void completaPittura(Sessione& s)
{
    for (size_t b = 0; b < s.Pittura.Passi.size(); ++b) {
        // Taken out first: a painting that throws is not done a second time by the next call.
        std::vector<PitturaDifferita::Passo> passi = std::move(s.Pittura.Passi[b]);
        s.Pittura.Passi[b].clear();
        for (const PitturaDifferita::Passo& passo : passi) {
            if (passo.Dipinto) {
                passo.Dipinto(s);
                continue;
            }
            QImage& image = immagineBersaglio(s, PitturaDifferita::Bersaglio(b));
            for (const auto& [p, colore] : passo.Punti) punto(image, passo.Scala, p, colore);
        }
    }
}

std::shared_ptr<const Rete> reteDaDipingere(const Sessione& s)
{
    if (s.Pittura.Differita) return std::make_shared<const Rete>(s.Rete);
    return std::shared_ptr<const Rete>(std::shared_ptr<const Rete>(), &s.Rete);
}
