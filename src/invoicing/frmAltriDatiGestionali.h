#pragma once

#include "common/Currency.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class cDato;

// "Altri Dati Gestionali": the block of other management data of one line
// of a document (a data type with a reference text, number and date). The
// caller sets the five members, shows the dialog modally and reads the last
// four back: button 0 of the strip confirms them after its checks,
// "&Elimina" empties them, any other button, Esc and the close box leave
// them as the caller put them.
class frmAltriDatiGestionali : public QDialog
{
    Q_OBJECT
public:
    explicit frmAltriDatiGestionali(QWidget *parent = nullptr);
    ~frmAltriDatiGestionali() override;

    QString cDescrizione; // the line's text, shown; not returned
    QString cTipoDato;
    QString cRiferimentoTesto;
    Currency nRiferimentoNumero;
    QString cRiferimentoData; // "dd/mm/yyyy" or ""

    // The button strip TQButton1: button i of it.
    QPushButton *PulsanteStriscia(int i) const;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void TQButton1_Click(int indice);
    void cmdReset_Click();
    bool Conferma();

    QLabel *m_etcDescrizione = nullptr;
    QLineEdit *m_txtTipoDato = nullptr;
    QLineEdit *m_txtRiferimentoTesto = nullptr;
    QLineEdit *m_txtRiferimentoNumero = nullptr;
    QLineEdit *m_txtRiferimentoData = nullptr;
    std::unique_ptr<cDato> m_tipoDato;
    std::unique_ptr<cDato> m_riferimentoTesto;
    std::unique_ptr<cDato> m_riferimentoNumero;
    std::unique_ptr<cDato> m_riferimentoData;
    QList<QPushButton *> m_pulsanti;
};
