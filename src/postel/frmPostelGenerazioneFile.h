#pragma once

#include "framework/FinestraRecord.h"
#include "postel/FileDatiPostel.h"

#include <QStringList>

class QLineEdit;

// "Generazione File Postel" (and its ZOV layout, frmPostelGenerazioneFileZOV):
// the slip mailing of a range of issued invoices of one year for the postal
// billing office. No list; input card 0 the range and the due date; print
// card 0 the list, print card 1 the data form, for viewing. OK checks the
// range, selects the invoices (customers without a usable postal address,
// a missing covering letter and a missing address of the office stop it,
// all listed in one message), writes the data form (.pdf) and the data
// file (.xls) into the documents folder and checks that they and the
// covering letter are there and not open elsewhere; then, on Yes to the
// sending question, records the batch and mails the three files. One class
// over the table of what differs between the layouts.
class frmPostelGenerazioneFile : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmPostelGenerazioneFile(QWidget *parent = nullptr);
    ~frmPostelGenerazioneFile() override;

    // The customers without a usable postal address found by the last selection.
    QString cClienti;

    FileDatiPostel::Tracciato TracciatoFile() const { return m_tracciato; }
    // The name of a file of the batch (InvioBollettini::NomeFilePostel) for the range typed.
    QString NomeFilePostel(int tipo) const;
    // The three files to mail, in the layout's order.
    QStringList Allegati() const;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void Stampa(quint8 nScheda) override;

protected:
    frmPostelGenerazioneFile(FileDatiPostel::Tracciato tracciato, QWidget *parent);

private:
    // The checks of the range; false (told) when refused, the focus on the field.
    [[nodiscard]] bool ControllaNumeri();
    // The invoices of the range; false (told) when there are none or
    // something the run needs is lacking: a customer's usable postal address
    // and, for the sending (invio), the covering letter and the billing
    // office's address. Everything lacking is listed in one message.
    [[nodiscard]] bool SelezionaFatture(bool invio);
    void Stampe(bool lCreaFile, int quale);

    FileDatiPostel::Tracciato m_tracciato;
    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
    QLineEdit *txtAnno = nullptr;
    QLineEdit *txtScadenza = nullptr;
    QString cContoCorrente;
    QList<FileDatiPostel::FatturaDati> m_fatture;
};

// The ZOV layout of the same window.
class frmPostelGenerazioneFileZOV : public frmPostelGenerazioneFile
{
    Q_OBJECT

public:
    explicit frmPostelGenerazioneFileZOV(QWidget *parent = nullptr);
    // The list read by the incomplete-address dialog, as this layout names it.
    const QString &cClientiZOV() const { return cClienti; }
};
