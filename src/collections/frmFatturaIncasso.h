#pragma once

#include "common/Currency.h"
#include "framework/cDato.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ServiziFatturazione {
struct DatiIncasso;
}

// "Incasso Documento": the small modal dialog with which the user records
// the collection of a document just issued. It proposes the document's total
// to collect and hands the answer back through its public members (date,
// type, account, amount); it writes nothing: the invoice editor writes the
// collection from them. Sì with an amount of 0 answers as No.
class frmFatturaIncasso : public QDialog
{
    Q_OBJECT

public:
    // Loaded, not shown: the heading names the editor's document.
    frmFatturaIncasso(const QString &cNumeroDocumento, const QString &cDataDocumento, QWidget *parent = nullptr);
    ~frmFatturaIncasso() override;

    // The dialog as the editor's collection service: shown modally over the
    // owner with the total given; the answer back into dati.
    static void Mostra(ServiziFatturazione::DatiIncasso &dati);

    // Public members.
    Currency nImportoIncasso; // in: the total to collect; out: the amount confirmed
    bool lIncasso = false;    // the user confirmed a collection
    QString cDataIncasso;     // "dd/mm/yyyy" as typed
    QString cConto;           // account code, "" none
    quint8 nTipoIncasso = 0;  // 0 Altro ... 4 Bonifico
    QString cTipoIncasso;     // the type's phrase of the note

    // The descriptors: their limits are set as the dialog shows.
    enum : quint8 { DatoTipo = 0, DatoConto, DatoData, DatoImporto, NumeroDati };
    cDato &aDati(int n) { return m_aDati[n]; }

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void cmdSi_Click();
    void cmdNo_Click();
    // The amount and its limits from nImportoIncasso; the focus on "&No".
    void Attiva();

    DatiScheda m_aDati;
    QLabel *etcLabel0 = nullptr;
    QLabel *etcLabel4 = nullptr;
    QLineEdit *txtData = nullptr;
    QComboBox *cmbTipo = nullptr;
    QLineEdit *txtConto = nullptr;
    QLineEdit *txtImporto = nullptr;
    QPushButton *cmdSi = nullptr;
    QPushButton *cmdNo = nullptr;
};
