#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTextBrowser;

// "Stampa Fatture e Corrispettivi": shows one prepared document file (an
// invoice with its stylesheet instruction, a notification view, an HTML list
// or summary) through our renderer, prints it, and offers a button for each
// of the first nine attachments of an invoice. The caller writes the file,
// sets cNomeFileDaStampare (empty: "FEStampa.xml" of the private temporary
// folder) and nMaxRiga when it wants a starting row, and shows the window
// modally; nRiga holds the row typed once it has closed. Without a parent the
// window belongs to the window in use (OrdineFinestre::Proprietaria); when it
// closes, the window it belongs to is raised and activated again.
//
// The shown file belongs to the window: it is deleted at the close, but only
// when it lies in the program's private temporary folder. The clipboard is
// cleared at the close only when it still holds what was copied from this
// window.
class frmFEStampa : public QDialog
{
    Q_OBJECT

public:
    explicit frmFEStampa(QWidget *parent = nullptr);
    ~frmFEStampa() override;

    QString cNomeFileDaStampare;
    qint32 nMaxRiga = 0;
    qint32 nRiga = 1;
    // A warning on what is shown (a signed file whose signature is not valid):
    // shown above the document and printed at the head of it; "" none.
    QString cAvviso;

    // Prints the shown document on the printer (the print button asks for
    // the printer first).
    void Stampa(QPrinter *stampante);

    // How the print button chooses the printer (default: the print dialog).
    // Tests replace it; returns the previous one.
    using SceltaStampante = std::function<bool(QPrinter &stampante, QWidget *finestra)>;
    static SceltaStampante ImpostaSceltaStampante(SceltaStampante scelta);

    // The number of attachment buttons shown.
    int NumeroAllegati() const { return m_allegati; }

public slots:
    void done(int risultato) override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Carica();
    void cmdStampa_Click();
    void cmdAllegati_Click(int indice);
    // The number typed in txtRiga; 0 when there is none.
    qint32 RigaDigitata() const;

    QTextBrowser *html = nullptr;
    QLabel *etcAvviso = nullptr;
    QPushButton *cmdStampa = nullptr;
    QPushButton *cmdChiudi = nullptr;
    QPushButton *cmdAllegati[10] = {};
    QLineEdit *txtRiga = nullptr;
    QLabel *etcLabelContatore = nullptr;
    QLabel *etcLabel1 = nullptr;

    QString m_testo;
    int m_allegati = 0;
    bool m_caricata = false;
    // What this window put on the clipboard (a copy from the document).
    QString m_copiato;
};
