#include "maps/FotogrammaAnimazione.h"

#include "maps/DisegnoRete.h"
#include "maps/Legende.h"
#include "maps/Pittura.h"
#include "model/Collisione.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <iterator>

using Pittura::coloreDaBGR;

namespace {

// Blue for standing traffic through green and yellow to dark red for the fastest.
const QColor ColoriVelocita[] = {QColor(40, 60, 200),  QColor(30, 140, 230), QColor(20, 170, 160),
                                 QColor(60, 170, 60),  QColor(200, 200, 30), QColor(240, 140, 20),
                                 QColor(220, 40, 30),  QColor(130, 0, 40)};
constexpr int NumeroClassiVelocita = int(std::size(ColoriVelocita));
static_assert(NumeroClassiVelocita == int(std::size(SoglieVelocita)) + 1);

const QColor ColoreEvidenza(230, 0, 200);

template <typename Elemento>
QPolygonF poligonoDi(const Elemento& e)
{
    QPolygonF p(4);
    for (int k = 0; k < 4; ++k) p[k] = QPointF(e.Spigoli[size_t(k)].X, e.Spigoli[size_t(k)].Y);
    return p;
}

// A pen whose width is in pixels, whatever the painter's scale.
QPen pennaSchermo(const QColor& colore, double larghezza, Qt::PenStyle stile = Qt::SolidLine)
{
    QPen pen(colore, larghezza, stile);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Metres per pixel of the painter's transform, for sizes meant in pixels.
double metriPerPixel(const QPainter& painter)
{
    const QTransform& t = painter.worldTransform();
    const double s = std::sqrt(std::fabs(t.determinant()));
    return s > 0 ? 1.0 / s : 1.0;
}

// Text in pixels at the device position of a point in metres, moved by `scostamento` pixels
// (by default up and to the right, clear of a hit's disc).
void testoSchermo(QPainter& painter, QPointF punto, const QString& testo, const QColor& colore,
                  QPointF scostamento = QPointF(12, -20))
{
    const QPointF d = painter.worldTransform().map(punto);
    painter.save();
    painter.resetTransform();
    QFont f = painter.font();
    f.setPixelSize(12);
    f.setBold(true);
    painter.setFont(f);
    const QRectF box(d + scostamento, QSizeF(220, 16));
    const QRectF usato = painter.boundingRect(box, Qt::AlignLeft | Qt::AlignVCenter, testo);
    painter.fillRect(usato.adjusted(-2, 0, 2, 0), QColor(255, 255, 255, 210));
    painter.setPen(colore);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, testo);
    painter.restore();
}

void disegnaRete(QPainter& painter, const ::Rete& rete)
{
    // The colours and order of the network drawing: obstacles, then links.
    painter.setPen(Qt::NoPen);
    painter.setBrush(coloreDaBGR(Pittura::Grigio));
    for (const Ostacolo& o : rete.Ostacoli) painter.drawPolygon(poligonoDi(o));
    painter.setBrush(coloreDaBGR(Pittura::Argento));
    for (const Arco& a : rete.Archi) painter.drawPolygon(poligonoDi(a));
}

void disegnaVeicoli(QPainter& painter, const ListaIstante& lista)
{
    const QPen bordo = pennaSchermo(QColor(40, 40, 40), 1);
    const QPen fronte = pennaSchermo(Qt::black, 2);
    for (const Voce& voce : lista.Voci) {
        const Veicolo& v = voce.V;
        if (v.Identificativo < 0) continue;
        const QPolygonF p = poligonoDi(v);
        painter.setPen(bordo);
        painter.setBrush(coloreVelocita(v.Velocita));
        painter.drawPolygon(p);
        // TopRight to BottomRight is the front: the rectangle is built along the heading.
        painter.setPen(fronte);
        painter.drawLine(p[TopRight], p[BottomRight]);
    }
}

void disegnaMarcatori(QPainter& painter, const ScenaAnimazione& s)
{
    const double r = 4.5 * metriPerPixel(painter);
    for (const MarcatoreCollisione& m : s.Marcatori) {
        const QColor colore = coloreDaBGR(s.Classi.ColoriEnergia[size_t(ClasseEnergia(m.Energia, s.Classi.SoglieEnergia))]);
        const QPointF c(m.Punto.X, m.Punto.Y);
        // While the driver looks away the marker is a ring; at the impact it is filled.
        painter.setPen(pennaSchermo(Qt::black, m.Impatto ? 1.5 : 1));
        painter.setBrush(m.Impatto ? QBrush(colore) : QBrush(Qt::NoBrush));
        painter.drawEllipse(c, r * (m.Impatto ? 1.3 : 1), r * (m.Impatto ? 1.3 : 1));
        if (!m.Impatto) {
            painter.setPen(pennaSchermo(colore, 3));
            painter.drawEllipse(c, r * 0.75, r * 0.75);
        }
    }
}

const char* const NomiDirezioni[] = {"FR", "SX", "DX"};

void disegnaProiezioni(QPainter& painter, const ScenaAnimazione& s)
{
    const ProiezioniVeicolo& p = *s.Proiezioni;
    if (!p.Proiettata) return;
    const ListeIstanti& istanti = *s.Istanti;
    for (int d = FR; d <= DX; ++d) {
        const size_t ds = size_t(d);
        QColor colore = coloreDaBGR(ColoriDirezioni[ds]);
        // The first hit of the direction, vehicle or obstacle: the earlier step wins.
        const bool colpitoVeicolo = p.Veicoli.Trovata[ds];
        const bool colpitoOstacolo = p.Ostacoli.Trovata[ds];
        int istanteColpo = -1;
        if (colpitoVeicolo) istanteColpo = p.Veicoli.IstanteCollisione[ds];
        if (colpitoOstacolo && (istanteColpo < 0 || p.Ostacoli.IstanteCollisione[ds] < istanteColpo))
            istanteColpo = p.Ostacoli.IstanteCollisione[ds];

        QColor traccia = colore;
        traccia.setAlpha(150);
        QColor riempimento = colore;
        riempimento.setAlpha(28);
        for (const PassoProiettato& passo : p.Passi[ds]) {
            const QPolygonF poly = poligonoDi(passo.Poligono);
            const bool colpo = passo.Istante == istanteColpo;
            // After the first hit the footprints are drawn fainter: the driver would have crashed.
            const bool dopo = istanteColpo >= 0 && passo.Istante > istanteColpo;
            QColor t = traccia;
            if (dopo) t.setAlpha(45);
            painter.setPen(pennaSchermo(t, colpo ? 2.5 : 1, dopo ? Qt::DotLine : Qt::SolidLine));
            QColor f = riempimento;
            if (colpo) f.setAlpha(90);
            painter.setBrush(dopo ? QBrush(Qt::NoBrush) : QBrush(f));
            painter.drawPolygon(poly);
        }

        // What each projection hits first, highlighted, with the crossing point marked.
        auto evidenzia = [&](const QPolygonF& bersaglio, PuntoF punto, double tempo, const QString& cosa) {
            painter.setPen(pennaSchermo(ColoreEvidenza, 3, Qt::DashLine));
            QColor f = ColoreEvidenza;
            f.setAlpha(60);
            painter.setBrush(f);
            painter.drawPolygon(bersaglio);
            const double r = 7 * metriPerPixel(painter);
            const QPointF c(punto.X, punto.Y);
            painter.setPen(pennaSchermo(Qt::black, 1.5));
            painter.setBrush(Qt::yellow);
            painter.drawEllipse(c, r, r);
            painter.setPen(pennaSchermo(Qt::red, 2));
            painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
            testoSchermo(painter, c,
                         QStringLiteral("%1 %2 %3 s").arg(QLatin1String(NomiDirezioni[ds]), cosa, QString::number(tempo, 'g', 6)),
                         colore.darker(130));
        };
        if (colpitoVeicolo) {
            const int k = p.Veicoli.IstanteCollisione[ds];
            const int m = p.Veicoli.Indice[ds];
            if (k >= 0 && size_t(k) < istanti.size() && m >= 0 && m < istanti[size_t(k)].count()) {
                evidenzia(poligonoDi(istanti[size_t(k)].veicolo(m)), p.Veicoli.Punto[ds], p.Veicoli.Tempo[ds],
                          QStringLiteral("veh. ") + QString::fromStdString(nomeVeicolo(istanti[size_t(k)], m, s.NomiVeicoli)));
            }
        }
        if (colpitoOstacolo && s.Rete) {
            const int o = p.Ostacoli.Indice[ds];
            if (o >= 0 && size_t(o) < s.Rete->Ostacoli.size()) {
                const Ostacolo& ost = s.Rete->Ostacoli[size_t(o)];
                evidenzia(poligonoDi(ost), p.Ostacoli.Punto[ds], p.Ostacoli.Tempo[ds],
                          ost.Tipo == "elastico" ? QStringLiteral("barrier") : QStringLiteral("rigid obst."));
            }
        }
    }
}

void disegnaSelezionato(QPainter& painter, const ScenaAnimazione& s)
{
    const ListaIstante& lista = (*s.Istanti)[size_t(s.Istante)];
    if (s.Selezionato < 0 || s.Selezionato >= lista.count()) return;
    const QPolygonF p = poligonoDi(lista.veicolo(s.Selezionato));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pennaSchermo(Qt::white, 5));
    painter.drawPolygon(p);
    painter.setPen(pennaSchermo(Qt::black, 2.5));
    painter.drawPolygon(p);
    // Left of the footprint: the hit labels go to the right of their points.
    const QRectF schermo = painter.worldTransform().map(p).boundingRect();
    const QString nome = QStringLiteral("veh. ") + QString::fromStdString(nomeVeicolo(lista, s.Selezionato, s.NomiVeicoli));
    QFont f = painter.font();
    f.setPixelSize(12);
    f.setBold(true);
    const double larghezza = QFontMetricsF(f).horizontalAdvance(nome) + 10;
    testoSchermo(painter, p[TopLeft], nome, Qt::black,
                 QPointF(schermo.left() - larghezza, schermo.top() - 8) - painter.worldTransform().map(QPointF(p[TopLeft])));
}

// A legend box: a coloured square and its text per row, under a title.
struct RigaLegenda {
    QColor Colore;
    QString Testo;
    bool Anello = false;
};

int disegnaLegenda(QPainter& painter, int x, int y, const QString& titolo, const std::vector<RigaLegenda>& righe)
{
    QFont f = painter.font();
    f.setPixelSize(11);
    f.setBold(false);
    painter.setFont(f);
    const QFontMetrics fm(f);
    int larghezza = fm.horizontalAdvance(titolo);
    for (const RigaLegenda& r : righe) larghezza = std::max(larghezza, 18 + fm.horizontalAdvance(r.Testo));
    const int riga = fm.height() + 2;
    const int altezza = riga * int(righe.size() + 1) + 6;
    const QRect box(x - larghezza - 12, y, larghezza + 12, altezza);
    painter.setPen(QColor(120, 120, 120));
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(box.left() + 6, box.top() + 3 + fm.ascent()), titolo);
    int yy = box.top() + 3 + riga;
    for (const RigaLegenda& r : righe) {
        const QRect q(box.left() + 6, yy + 2, 11, fm.height() - 4);
        if (r.Anello) {
            painter.setPen(QPen(r.Colore, 2));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(QColor(40, 40, 40));
            painter.setBrush(r.Colore);
        }
        painter.drawRect(q);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(box.left() + 24, yy + fm.ascent()), r.Testo);
        yy += riga;
    }
    return box.bottom() + 6;
}

} // namespace

QColor coloreVelocita(double kmh)
{
    int c = 0;
    while (c < NumeroClassiVelocita - 1 && !(kmh < SoglieVelocita[c])) ++c;
    return ColoriVelocita[c];
}

int veicoliPresenti(const ListaIstante& lista)
{
    return int(std::count_if(lista.Voci.begin(), lista.Voci.end(), [](const Voce& v) { return v.V.Identificativo >= 0; }));
}

int voceNelPunto(const ListaIstante& lista, double x, double y)
{
    for (int m = lista.count() - 1; m >= 0; --m) {
        const Veicolo& v = lista.veicolo(m);
        if (v.Identificativo < 0) continue;
        if (x < v.MinX || x > v.MaxX || y < v.MinY || y > v.MaxY) continue;
        if (poligonoDi(v).containsPoint(QPointF(x, y), Qt::OddEvenFill)) return m;
    }
    return -1;
}

QRectF estensioneScena(const ::Rete& rete, double estensioneX, double estensioneY)
{
    QRectF box(0, 0, std::max(estensioneX, 1.0), std::max(estensioneY, 1.0));
    auto unisci = [&](const auto& e) { box |= QRectF(QPointF(e.MinX, e.MinY), QPointF(e.MaxX, e.MaxY)); };
    for (const Ostacolo& o : rete.Ostacoli) unisci(o);
    for (const Arco& a : rete.Archi) unisci(a);
    return box;
}

QTransform trasformazioneVista(const QRectF& vista, QSize dimensione)
{
    if (vista.width() <= 0 || vista.height() <= 0 || dimensione.isEmpty()) return QTransform();
    const double s = std::min(dimensione.width() / vista.width(), dimensione.height() / vista.height());
    QTransform t;
    t.translate(dimensione.width() / 2.0, dimensione.height() / 2.0);
    t.scale(s, s);
    t.translate(-vista.center().x(), -vista.center().y());
    return t;
}

void disegnaScena(QPainter& painter, const ScenaAnimazione& s)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (s.Rete) disegnaRete(painter, *s.Rete);
    if (s.Istanti && s.Istante >= 0 && size_t(s.Istante) < s.Istanti->size()) {
        disegnaVeicoli(painter, (*s.Istanti)[size_t(s.Istante)]);
        disegnaMarcatori(painter, s);
        if (s.Proiezioni) disegnaProiezioni(painter, s);
        disegnaSelezionato(painter, s);
    } else {
        disegnaMarcatori(painter, s);
    }
    painter.restore();
}

void disegnaSovrapposizione(QPainter& painter, QSize dimensione, const ScenaAnimazione& s)
{
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Time and vehicles, top left.
    QString testa = QStringLiteral("no dataset");
    if (s.Istanti && s.Istante >= 0 && size_t(s.Istante) < s.Istanti->size()) {
        const ListaIstante& lista = (*s.Istanti)[size_t(s.Istante)];
        testa = QStringLiteral("t = %1 s   instant %2 / %3   vehicles %4")
                    .arg(QString::number(lista.veicolo(0).Istante, 'f', 2))
                    .arg(s.Istante)
                    .arg(int(s.Istanti->size()) - 1)
                    .arg(veicoliPresenti(lista));
    }
    QFont f = painter.font();
    f.setPixelSize(14);
    f.setBold(true);
    painter.setFont(f);
    const QRect box = painter.boundingRect(QRect(8, 6, dimensione.width(), 24), Qt::AlignLeft | Qt::AlignTop, testa);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRect(box.adjusted(-4, -2, 4, 2));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, testa);

    // Legends down the right side.
    const int x = dimensione.width() - 8;
    int y = 8;
    std::vector<RigaLegenda> velocita;
    for (int c = 0; c < NumeroClassiVelocita; ++c) {
        QString t;
        if (c == 0) t = QStringLiteral("< %1").arg(SoglieVelocita[0]);
        else if (c == NumeroClassiVelocita - 1) t = QStringLiteral(">= %1").arg(SoglieVelocita[c - 1]);
        else t = QStringLiteral("%1 - %2").arg(SoglieVelocita[c - 1]).arg(SoglieVelocita[c]);
        velocita.push_back({ColoriVelocita[c], t});
    }
    y = disegnaLegenda(painter, x, y, QStringLiteral("Speed [km/h]"), velocita);
    if (s.Proiezioni && s.Proiezioni->Proiettata) {
        y = disegnaLegenda(painter, x, y, QStringLiteral("Look-away"),
                           {{coloreDaBGR(ColoriDirezioni[FR]), QStringLiteral("FR straight")},
                            {coloreDaBGR(ColoriDirezioni[SX]), QStringLiteral("SX left drift")},
                            {coloreDaBGR(ColoriDirezioni[DX]), QStringLiteral("DX right drift")},
                            {ColoreEvidenza, QStringLiteral("first hit"), true}});
    }
    if (!s.Marcatori.empty()) {
        std::vector<RigaLegenda> energie;
        const auto righe = righeLegendaEnergia(s.Classi.SoglieEnergia);
        for (size_t c = 0; c < righe.size(); ++c)
            energie.push_back({coloreDaBGR(s.Classi.ColoriEnergia[c]), QString::fromStdString(righe[c])});
        disegnaLegenda(painter, x, y, QStringLiteral("Collision energy [J]"), energie);
    }
    painter.restore();
}

QImage disegnaFotogramma(const ScenaAnimazione& scena, QSize dimensione, const QRectF& vista)
{
    QImage image(dimensione, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setWorldTransform(trasformazioneVista(vista, dimensione));
    disegnaScena(painter, scena);
    disegnaSovrapposizione(painter, dimensione, scena);
    return image;
}
