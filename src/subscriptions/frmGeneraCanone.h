#pragma once

#include "framework/FinestraRecord.h"

#include <array>

class QLabel;
class QLineEdit;

// "Generazione Addebiti Periodici": the month and year whose periodic
// charges are generated, over the overview of the twelve months of that
// year (how many subscriptions have a value in each month and what they add
// up to) with a warning when the chosen month was generated or invoiced
// already. One input card, no list; its OK runs the generation
// (GenerazioneAddebiti), whose questions the window asks. Nothing of the
// card is kept: closing never asks.
class frmGeneraCanone : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGeneraCanone(QWidget *parent = nullptr);
    ~frmGeneraCanone() override;

    // The exchange with the zero-price warning of a run: the customers it
    // listed, and the answer (true for Yes). A run starts them empty and false.
    QString cCliente;
    bool lClienteSiNo = false;

    // The full Italian name of month m ("Gennaio" ... "Dicembre"), whatever
    // the machine's locale.
    static QString NomeMese(int m);

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The month field as two digits, the current month when empty or 0; its
    // name beside it.
    void ImpostaMese();
    // The year field as four digits, the current year when empty.
    void ImpostaAnno();
    // The three labels of month i red, the others black; then ImpostaMese.
    void EvidenziaMese(int i);
    // The overview of the year in the field, and the chosen month's warning.
    void CalcolaProspetto();
    // A click on a label of month i.
    void SelezionaMese(int i);
    int Mese() const;
    int Anno() const;

    QLineEdit *txtAnno = nullptr;
    QLineEdit *txtMese = nullptr;
    QLabel *etcMessaggio1 = nullptr;
    QLabel *etcMessaggio2 = nullptr;
    // The labels of months 1 to 12 (index 0 unused): name, count, total.
    std::array<QLabel *, 13> etcMesi{};
    std::array<QLabel *, 13> etcNumero{};
    std::array<QLabel *, 13> etcImporto{};
};
