#pragma once

#include <QWidget>

#include <QPoint>

#include <array>

class QLabel;
class QMenu;
class QAction;
class QScrollArea;
class QSplitter;
class QStatusBar;
class Dialoghi;
struct Sessione;
struct ImmaginiAree;

/// What the two area windows share: two panels split in four scroll boxes, three maps each
/// with its legend in front, the pop-up menu and the legend dragging. The window shows the
/// session's images as they are; showing it never redraws them.
class FinestraAree : public QWidget {
    Q_OBJECT
public:
    void setSessione(Sessione* sessione);
    /// Message boxes of the saves (the toolkit's own until another is given).
    void setDialoghi(Dialoghi& dialoghi) { mDialoghi = &dialoghi; }

public slots:
    /// Shows the session's current images (after a run has drawn them).
    void aggiorna();

protected:
    FinestraAree(const QString& nomeOggetto, const QString& titolo, int altezza, const QString& voceImmagini,
                 const QString& voceMatrici, QWidget* parent);
    /// The window's six images inside the session.
    virtual ImmaginiAree& immagini(Sessione& s) const = 0;
    virtual bool salvaImmagini(Sessione& s) = 0;
    virtual bool salvaMatrici(Sessione& s) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void Salva_ImmaginiClick();
    void Salva_MatriciClick();
    /// Legend drag: with the left button held, the legend's centre follows the pointer.
    void LegendaCollisioni_VeicoloVeicolo_IMGMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void LegendaCollisioni_VeicoloOstacolo_IMGMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void LegendaCollisioni_Totale_IMGMouseMove(Qt::MouseButtons buttons, int X, int Y);

protected:
    Sessione* mSessione = nullptr;
    Dialoghi* mDialoghi;
    std::array<QLabel*, 3> mMappe{};
    std::array<QLabel*, 3> mLegende{};
    /// Where each legend was put last; a legend still there was not moved by the user.
    std::array<QPoint, 3> mPosizioniLegende{QPoint(16, 16), QPoint(16, 16), QPoint(16, 16)};
    std::array<QScrollArea*, 3> mScatole{};
    QMenu* mPopupMenu1 = nullptr;
    /// What the last save wrote, and where.
    QStatusBar* mStato = nullptr;

private:
    /// Runs one of the two saves; an error shows in a message box.
    void salvaConAvviso(bool (FinestraAree::*salva)(Sessione&));
};
