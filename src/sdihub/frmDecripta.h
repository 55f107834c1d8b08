#pragma once

#include "framework/FinestraRecord.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Ricerca Fatture Elettroniche per Criterio": looks for a piece of text in
// the ".xml" and ".xml.p7m" files of a folder and copies the files found into
// another folder (RicercaFattureElettroniche); asks after each hit, Esc asks
// whether to stop. Stays open after each search.
class frmDecripta : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmDecripta(QWidget *parent = nullptr);
    ~frmDecripta() override;

    // The folder picker (tests replace it): the folder chosen, "" when cancelled.
    using SceltaCartella =
        std::function<QString(QWidget *proprietario, const QString &iniziale, const QString &titolo)>;
    static SceltaCartella ImpostaSceltaCartella(SceltaCartella scelta);

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void Sfoglia(QLineEdit *casella, const QString &titolo);
    QString Criterio() const;

    QLineEdit *txtTarget = nullptr;
    QLineEdit *txtDestinazione = nullptr;
    QPlainTextEdit *txtCriterio = nullptr;
    QPlainTextEdit *txtRisultati = nullptr;
    QPushButton *cmdSfoglia = nullptr;
    QPushButton *cmdSfogliaDestinazione = nullptr;
    bool m_fermata = false;
    bool m_inRicerca = false;
};
