#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

// The tile of a minimised window on the main window's desktop ("objFormImage"
// followed by its number): 2400 by 465 twips, whatever it is asked to be;
// the window's title (etcTitolo, cut with "…" to its label, whole in the
// tooltip), the restore image (imgRipristina, "Ripristina in alto") and the
// close image (imgChiudi, "Chiudi"). A double click on the tile or its title
// restores too. The tile only signals: tqMinimize acts.
class ctlMinimize : public QFrame
{
    Q_OBJECT
public:
    explicit ctlMinimize(QWidget *parent = nullptr);
    ~ctlMinimize() override;

    // TITOLO (write only): the title shown, cut to the label.
    void TITOLO(const QString &titolo);
    // The title as shown on the tile.
    QString TitoloMostrato() const;

    qint32 Indice() const { return m_indice; }
    void Indice(qint32 indice) { m_indice = indice; }

    // The tile's size in twips.
    int LarghezzaTwips() const;
    int AltezzaTwips() const;

    // Twips per pixel of the tile's screen.
    double TwipPerPixelX() const;
    double TwipPerPixelY() const;

signals:
    void Ripristina(qint32 indice);
    void Chiudi(qint32 indice);

protected:
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void disponi();
    QRect pixel(const QRect &twips) const;

    QLabel *m_etcTitolo = nullptr;
    QToolButton *m_imgRipristina = nullptr;
    QToolButton *m_imgChiudi = nullptr;
    qint32 m_indice = 0;
    QString m_titolo;
};
