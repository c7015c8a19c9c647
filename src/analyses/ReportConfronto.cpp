#include "analyses/ReportConfronto.h"

#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "maps/MappeAree.h"
#include "maps/Pittura.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

const QColor ColoreA(70, 110, 190);
const QColor ColoreB(215, 120, 40);

double quantile(const std::vector<double>& ordinati, double q)
{
    const double h = (double(ordinati.size()) - 1) * q;
    const size_t i = size_t(std::floor(h));
    if (i + 1 >= ordinati.size()) return ordinati.back();
    return ordinati[i] + (h - double(i)) * (ordinati[i + 1] - ordinati[i]);
}

// A number on paper with up to `cifre` significant digits: 4 on an axis tick, 6 in the table.
QString etichetta(double v, NumberFormat::Format f, int cifre = 4)
{
    QString t = QString::number(v, 'g', cifre);
    if (f == NumberFormat::Comma) t.replace('.', ',');
    return t;
}

// The box plot drawn into `area` of `p`.
void boxPlot(QPainter& p, const QRectF& area, const RisultatoConfronto& r, size_t k, const BoxDesign& box)
{
    p.save();
    p.fillRect(area, Qt::white);
    QFont font = p.font();
    font.setPixelSize(std::max(8, int(area.height() / 28)));
    p.setFont(font);
    const double riga = font.pixelSize() * 1.4;
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top(), area.width(), riga * 1.3), Qt::AlignCenter,
               QString::fromStdString(nomiMetriche()[k]));

    double minimo = INFINITY, massimo = -INFINITY;
    for (const RiassuntoBox& b : box) {
        if (b.Vuoto) continue;
        minimo = std::min({minimo, b.BaffoInf, b.Q1});
        massimo = std::max({massimo, b.BaffoSup, b.Q3});
        for (double e : b.Esterni) minimo = std::min(minimo, e), massimo = std::max(massimo, e);
    }
    const QRectF grafico(area.left() + area.width() * 0.16, area.top() + riga * 1.6, area.width() * 0.78,
                         area.height() - riga * 3.4);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(grafico);
    if (!std::isfinite(minimo)) {
        p.drawText(grafico, Qt::AlignCenter, "no values");
        p.restore();
        return;
    }
    if (massimo == minimo) minimo -= 0.5, massimo += 0.5;
    const double margine = (massimo - minimo) * 0.08;
    minimo -= margine;
    massimo += margine;
    auto y = [&](double v) { return grafico.bottom() - (v - minimo) / (massimo - minimo) * grafico.height(); };

    // Five ticks on the value axis.
    for (int i = 0; i <= 4; ++i) {
        const double v = minimo + (massimo - minimo) * i / 4;
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(QPointF(grafico.left(), y(v)), QPointF(grafico.right(), y(v)));
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), y(v) - riga / 2, grafico.left() - area.left() - 4, riga),
                   Qt::AlignRight | Qt::AlignVCenter, etichetta(v, r.Formato));
    }
    for (size_t d = 0; d < 2; ++d) {
        const RiassuntoBox& b = box[d];
        const double centro = grafico.left() + grafico.width() * (d == 0 ? 0.3 : 0.7);
        const double mezza = grafico.width() * 0.12;
        p.setPen(Qt::black);
        p.drawText(QRectF(centro - mezza * 2, grafico.bottom() + 2, mezza * 4, riga), Qt::AlignCenter,
                   d == 0 ? "Design A" : "Design B");
        if (b.Vuoto) continue;
        const QColor colore = d == 0 ? ColoreA : ColoreB;
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(centro, y(b.BaffoInf)), QPointF(centro, y(b.Q1)));
        p.drawLine(QPointF(centro, y(b.Q3)), QPointF(centro, y(b.BaffoSup)));
        p.drawLine(QPointF(centro - mezza / 2, y(b.BaffoInf)), QPointF(centro + mezza / 2, y(b.BaffoInf)));
        p.drawLine(QPointF(centro - mezza / 2, y(b.BaffoSup)), QPointF(centro + mezza / 2, y(b.BaffoSup)));
        p.setBrush(colore.lighter(140));
        p.drawRect(QRectF(QPointF(centro - mezza, y(b.Q3)), QPointF(centro + mezza, y(b.Q1))));
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(QPointF(centro - mezza, y(b.Mediana)), QPointF(centro + mezza, y(b.Mediana)));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        const double raggio = std::max(2.0, mezza / 10);
        for (double e : b.Esterni) p.drawEllipse(QPointF(centro, y(e)), raggio, raggio);
        // The mean as a cross.
        p.setPen(QPen(colore.darker(160), 2));
        p.drawLine(QPointF(centro - raggio * 1.5, y(b.Media)), QPointF(centro + raggio * 1.5, y(b.Media)));
        p.drawLine(QPointF(centro, y(b.Media) - raggio * 1.5), QPointF(centro, y(b.Media) + raggio * 1.5));
        p.setBrush(Qt::NoBrush);
    }
    p.restore();
}

// One design's map fitted into `area`, classes from the shared statistics.
void mappa(QPainter& p, const QRectF& area, const MappaDesign& m, const StatisticheMappa& st, const QString& titolo)
{
    p.save();
    QFont font = p.font();
    font.setPixelSize(std::max(8, int(area.height() / 30)));
    p.setFont(font);
    const double riga = font.pixelSize() * 1.5;
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top(), area.width(), riga), Qt::AlignCenter, titolo);
    if (m.Valori.empty()) {
        p.drawText(area, Qt::AlignCenter, "no area analysis");
        p.restore();
        return;
    }
    const QRectF spazio(area.left(), area.top() + riga, area.width(), area.height() - riga);
    const double lato = std::min(spazio.width() / m.Colonne, spazio.height() / m.Righe);
    const QPointF origine(spazio.left() + (spazio.width() - lato * m.Colonne) / 2, spazio.top());
    p.setPen(QPen(QColor(192, 192, 192), 0.5));
    for (int r = 0; r < m.Righe; ++r)
        for (int c = 0; c < m.Colonne; ++c) {
            const int k = ClasseArea(m.Valori[size_t(r) * size_t(m.Colonne) + size_t(c)], st.Minimo, st.Passo);
            const QRectF cella(origine.x() + c * lato, origine.y() + r * lato, lato, lato);
            p.setBrush(k > 0 ? Pittura::coloreDaBGR(ColoriAree[size_t(k)]) : QColor(Qt::white));
            p.drawRect(cella);
        }
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.drawRect(QRectF(origine, QSizeF(lato * m.Colonne, lato * m.Righe)));
    p.restore();
}

// Columns of the statistics table in the report; the rest of Confronto.txt's columns fit.
void tabella(QPainter& p, const QRectF& area, const RisultatoConfronto& r)
{
    const std::vector<std::string> righe = righeConfronto(r);
    p.save();
    QFont font = p.font();
    const int colonne = int(colonneConfronto().size());
    font.setPixelSize(std::max(6, int(area.width() / 150)));
    p.setFont(font);
    const double h = font.pixelSize() * 1.6;
    const double primaColonna = area.width() * 0.16;
    const double larghezza = (area.width() - primaColonna) / (colonne - 1);
    for (size_t i = 0; i < righe.size(); ++i) {
        const std::vector<std::string> campi = NumberFormat::splitFields(righe[i]);
        const double yy = area.top() + double(i) * h;
        if (i == 0) p.fillRect(QRectF(area.left(), yy, area.width(), h), QColor(230, 230, 230));
        for (size_t c = 0; c < campi.size() && c < size_t(colonne); ++c) {
            QString testo = QString::fromStdString(campi[c]);
            if (c > 0 && i > 0) {
                // Six significant digits on paper; the text file keeps them all.
                bool ok = false;
                QString punto = testo;
                const double v = punto.replace(',', '.').toDouble(&ok);
                if (ok) testo = etichetta(v, r.Formato, 6);
            }
            const QRectF cella = c == 0 ? QRectF(area.left(), yy, primaColonna, h)
                                        : QRectF(area.left() + primaColonna + (double(c) - 1) * larghezza, yy, larghezza, h);
            p.drawText(cella.adjusted(2, 0, -2, 0), (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, testo);
        }
        p.setPen(QColor(200, 200, 200));
        p.drawLine(QPointF(area.left(), yy + h), QPointF(area.right(), yy + h));
        p.setPen(Qt::black);
    }
    p.restore();
}

} // namespace

RiassuntoBox riassuntoBox(std::vector<double> valori)
{
    valori.erase(std::remove_if(valori.begin(), valori.end(), [](double v) { return std::isnan(v); }), valori.end());
    RiassuntoBox b;
    if (valori.empty()) return b;
    std::sort(valori.begin(), valori.end());
    b.Vuoto = false;
    b.Q1 = quantile(valori, 0.25);
    b.Mediana = quantile(valori, 0.5);
    b.Q3 = quantile(valori, 0.75);
    double somma = 0;
    for (double v : valori) somma += v;
    b.Media = somma / double(valori.size());
    const double iqr = b.Q3 - b.Q1;
    const double basso = b.Q1 - 1.5 * iqr, alto = b.Q3 + 1.5 * iqr;
    b.BaffoInf = b.Q1;
    b.BaffoSup = b.Q3;
    for (double v : valori) {
        if (v < basso || v > alto) {
            b.Esterni.push_back(v);
            continue;
        }
        b.BaffoInf = std::min(b.BaffoInf, v);
        b.BaffoSup = std::max(b.BaffoSup, v);
    }
    return b;
}

BoxDesign riassuntiBox(const RisultatoConfronto& r, size_t k)
{
    return {riassuntoBox(valoriMetrica(r, 'A', k)), riassuntoBox(valoriMetrica(r, 'B', k))};
}

QImage disegnaBoxPlot(const RisultatoConfronto& r, size_t k, const BoxDesign& box, int larghezza, int altezza)
{
    QImage im(larghezza, altezza, QImage::Format_RGB32);
    im.fill(Qt::white);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    boxPlot(p, QRectF(0, 0, larghezza, altezza), r, k, box);
    p.end();
    return im;
}

void scriviReportConfronto(const RisultatoConfronto& r, const std::string& cartella)
{
    createFolder(cartella);
    // Each metric's boxes serve its PNG and its page of the PDF.
    std::array<BoxDesign, NumeroMetriche> box;
    for (size_t k = 0; k < NumeroMetriche; ++k) box[k] = riassuntiBox(r, k);
    const auto& nomi = nomiMetriche();
    for (size_t k = 0; k < NumeroMetriche; ++k) {
        const std::string path = cartella + "/Confronto - " + nomi[k] + ".png";
        const std::string temporaneo = temporaryPathBeside(path);
        if (!disegnaBoxPlot(r, k, box[k]).save(QString::fromStdString(temporaneo), "PNG"))
            throw IoError("Compare designs: cannot write '" + path + "'");
        moveIntoPlace(temporaneo, path);
    }

    const std::string pdf = cartella + "/Confronto.pdf";
    const std::string temporaneo = temporaryPathBeside(pdf);
    {
        QPdfWriter writer(QString::fromStdString(temporaneo));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setResolution(150);
        writer.setTitle("Confronto");
        QPainter p;
        if (!p.begin(&writer)) throw IoError("Compare designs: cannot write '" + pdf + "'");
        const QRectF pagina(0, 0, writer.width(), writer.height());
        QFont font = p.font();
        font.setPixelSize(int(pagina.height() / 40));
        p.setFont(font);
        const double riga = font.pixelSize() * 1.5;

        // Page 1: settings, files left out, statistics.
        double y = 0;
        p.drawText(QPointF(0, y += riga), "Comparison of design B against design A");
        font.setPixelSize(int(pagina.height() / 60));
        p.setFont(font);
        const double rigaPiccola = font.pixelSize() * 1.5;
        y += rigaPiccola * 0.5;
        for (const std::string& l : r.Impostazioni) p.drawText(QPointF(0, y += rigaPiccola), QString::fromStdString(l));
        size_t nA = 0, nB = 0;
        for (const DatasetConfronto& d : r.Dataset) (d.Scenario == 'A' ? nA : nB) += 1;
        p.drawText(QPointF(0, y += rigaPiccola),
                   QString("Datasets: %1 of design A, %2 of design B").arg(nA).arg(nB));
        for (const std::string& s : r.Saltati)
            p.drawText(QPointF(0, y += rigaPiccola), "Left out (unreadable): " + QString::fromStdString(s).replace('\t', ' '));
        p.drawText(QPointF(0, y += rigaPiccola),
                   "Difference = mean B - mean A; Welch's t, df and two-sided p; Hedges' g; Mann-Whitney U of A.");
        y += rigaPiccola;
        tabella(p, QRectF(0, y, pagina.width(), pagina.height() - y), r);

        // Box plots, six per page.
        for (size_t k = 0; k < NumeroMetriche; ++k) {
            if (k % 6 == 0) writer.newPage();
            const double w = pagina.width() / 3, h = pagina.height() / 2;
            const QRectF area(double(k % 3) * w, double((k % 6) / 3) * h, w - 10, h - 10);
            boxPlot(p, area, r, k, box[k]);
        }

        // The two total-energy maps with one set of thresholds.
        writer.newPage();
        font.setPixelSize(int(pagina.height() / 40));
        p.setFont(font);
        p.drawText(QPointF(0, riga), "Total energy areas (mean per dataset), same legend for both designs");
        std::vector<double> tutti = r.Mappe[0].Valori;
        tutti.insert(tutti.end(), r.Mappe[1].Valori.begin(), r.Mappe[1].Valori.end());
        const StatisticheMappa st = calcolaStatistiche(tutti);
        const double larghezzaLegenda = pagina.width() * 0.2;
        const double w = (pagina.width() - larghezzaLegenda) / 2;
        const double alto = riga * 1.5;
        mappa(p, QRectF(0, alto, w - 10, pagina.height() - alto), r.Mappe[0], st, "Design A");
        mappa(p, QRectF(w, alto, w - 10, pagina.height() - alto), r.Mappe[1], st, "Design B");
        const std::array<std::string, 10> legenda = righeLegendaAree(st, r.Formato);
        font.setPixelSize(int(pagina.height() / 60));
        p.setFont(font);
        double yl = alto + riga;
        p.drawText(QPointF(2 * w + 10, yl), "Energy [J]");
        for (size_t k = 1; k < legenda.size(); ++k) {
            yl += rigaPiccola;
            p.fillRect(QRectF(2 * w + 10, yl - rigaPiccola * 0.7, rigaPiccola, rigaPiccola * 0.8),
                       Pittura::coloreDaBGR(ColoriAree[k]));
            p.drawText(QPointF(2 * w + 14 + rigaPiccola, yl), QString::fromStdString(legenda[k]));
        }
        p.end();
    }
    moveIntoPlace(temporaneo, pdf);
}
