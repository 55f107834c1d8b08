#pragma once

#include "common/Currency.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class cDato;

// "Quantità": the small dialog in which the amount of a line is typed as a
// quantity times a unit price. The caller sets nQuantita and nImpUnitario,
// shows the dialog modally and reads the three members back. Enter in the
// unit price box, or Esc in either box, closes it with what the boxes hold
// (Esc does not cancel); Enter in the quantity box moves on to the unit
// price. The window's close box does not close it.
class frmInputQuantita : public QDialog
{
    Q_OBJECT
public:
    explicit frmInputQuantita(QWidget *parent = nullptr);
    ~frmInputQuantita() override;

    Currency nQuantita;
    Currency nImpUnitario;
    // nQuantita times nImpUnitario, four decimals; set when the dialog closes.
    Currency nImporto;

    QLineEdit *txtQuantita() const { return m_txtQuantita; }
    QLineEdit *txtImporto() const { return m_txtImporto; }

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void reject() override;

private:
    void chiudi();

    QLineEdit *m_txtQuantita = nullptr;
    QLineEdit *m_txtImporto = nullptr;
    std::unique_ptr<cDato> m_datoQuantita;
    std::unique_ptr<cDato> m_datoImporto;
    bool m_chiusuraAmmessa = false;
};
