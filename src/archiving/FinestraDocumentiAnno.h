#pragma once

#include "archiving/SelezioneArchiviazione.h"
#include "framework/FinestraRecord.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The part shared by the consultation folder and the PDF export: one input
// card and no list; the year, the range of numbers, the count of what they
// select and the range warning; the destination folder picked with
// "&Sfoglia" (the user's home folder proposed); the checks of the year and
// of the destination; a run that keeps the card, its buttons and the window
// locked while it yields, so that one run at a time goes.
class FinestraDocumentiAnno : public FinestraRecord
{
    Q_OBJECT

public:
    // The first three descriptors of both windows.
    enum : quint8 { DatoAnno = 0, DatoDal, DatoAl };

    ~FinestraDocumentiAnno() override;

    // Leaving or closing the card never asks to save.
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;

    // The selection of the card as it stands.
    SelezioneArchiviazione::Selezione SelezioneCorrente() const;
    // True while a run goes.
    bool InCorso() const { return m_inCorso; }

protected:
    FinestraDocumentiAnno(const Forma &forma, QWidget *parent);

    // The last step of the constructor: the frame over the card.
    void CompletaFinestra();
    // The year and the two numbers, from row riga of the card's grid; the row after.
    int CostruisciNumeri(QGridLayout *g, int riga);
    // The destination: its caption (etcLabel[nEtichetta]), the box txtTarget and "&Sfoglia".
    int CostruisciDestinazione(QGridLayout *g, int riga, int nEtichetta, const QString &didascalia);
    // The count and the warning labels etcMessaggio and etcNumeri.
    QLabel *NuovaEtichettaNominata(const char *nome, bool grassetto);

    // The kind of document of the card (the consultation folder's boxes).
    virtual SelezioneArchiviazione::Filtro FiltroCorrente() const;

    // Refreshes etcMessaggio and etcNumeri.
    void AggiornaConteggio();
    // The year of the latest document with its lowest and highest number;
    // the user's home folder as destination.
    void ProponiValori();
    // Refuses a year without documents ("Non esistono fatture per l'anno ").
    [[nodiscard]] bool AnnoValido();
    // Refuses an empty destination and one that is not an existing folder
    // (mancante: the window's own text of that message).
    [[nodiscard]] bool DestinazioneValida(const QString &mancante);

    // The reads on the company in line.
    SelezioneArchiviazione::LetturaArchiviazione Lettura() const;
    // The message of a failed run: "Errore nella generazione del file!" and the cause.
    void ErroreEsecuzione(const std::exception &e) const;
    // The message of a run that ended early: the user's Annulla told as a
    // stop, with how far the run went (information); a failure as above.
    void EsecuzioneFermata(const std::exception &e) const;
    // Asks "Operazione eseguita con successo!" ... "Vuoi aprirla?" and opens the folder on Yes.
    void ProponiApertura(int n, const QString &cartella) const;
    // The folder of the box, ending in "/".
    static QString Cartella(QString c);

    // Locks the window while it lives.
    class Esecuzione
    {
    public:
        explicit Esecuzione(FinestraDocumentiAnno *f);
        ~Esecuzione();
        Esecuzione(const Esecuzione &) = delete;
        Esecuzione &operator=(const Esecuzione &) = delete;

    private:
        FinestraDocumentiAnno *m_f;
    };
    // Lets the window repaint while a run goes.
    static void Attendi();

    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    QGroupBox *corInput0 = nullptr;
    QLineEdit *txtAnno = nullptr;
    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QLineEdit *txtTarget = nullptr;
    QPushButton *cmdSfoglia = nullptr;
    QLabel *etcMessaggio = nullptr;
    QLabel *etcNumeri = nullptr;

private:
    void cmdSfoglia_Click();

    int m_etichettaTarget = -1;
    bool m_inCorso = false;
};
