#pragma once

#include "common/GeometriaMessaggio.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QFrame;

// The program's message window. It takes its arguments from the session
// values MessaggioFinestra, TitoloFinestra, ParametriFinestra and
// FontSizeFinestra when it is built (the window's load), and on closing it
// empties them and leaves the code of the button chosen in OutputFinestra
// (2 when it was closed any other way). Shown modally by tqSistema::Messaggio.
class frmFinestraMessaggio : public QDialog
{
    Q_OBJECT

public:
    explicit frmFinestraMessaggio(QWidget *parent = nullptr);

    // The code of the button chosen so far (2 until one is chosen).
    quint8 Risultato() const { return m_risultato; }
    // Sizes and places, in twips, as computed at load.
    const GeometriaMessaggio::Geometria &Geometria() const { return m_geometria; }

    // The heading shown for a given title: a title followed by " - frm..."
    // keeps the title and one blank; "frm" within the first three characters
    // gives no heading.
    static QString TitoloMostrato(const QString &titolo);
    // The window caption for an icon kind (0 to 15).
    static QString Didascalia(int tipoIcona);

    // Twips to pixels at the screen's resolution (1440 twips an inch).
    int Pixel(int twips, bool verticale = false) const;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

public slots:
    void done(int r) override;

private:
    void Carica();
    void Scegli(quint8 codice);
    bool PremiLettera(const QString &testo);
    QPushButton *Pulsante(quint8 codice) const;

    QLabel *m_titolo = nullptr;
    QLabel *m_testo = nullptr;
    QList<QLabel *> m_immagini;
    QFrame *m_fascia = nullptr;
    QList<QPushButton *> m_pulsanti; // indexed by result code - 1
    quint8 m_risultato = 2;
    bool m_scaricata = false;
    double m_dpiX = 96.0;
    double m_dpiY = 96.0;
    GeometriaMessaggio::Geometria m_geometria;
};
