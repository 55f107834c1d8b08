#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// "Modifica Sigla Programma": asks into which service the subscription's
// service is to change, from the list of the company's services ("code
// description" items, the first one selected). The caller sets
// cSiglaProgramma to the current service ("code description") before showing
// it modally; afterwards cSiglaProgramma holds the chosen code ("&Sì"), or
// the empty text when the user declined ("&No", Esc anywhere, the close box).
// The focus starts on "&No".
class frmSiglaProgramma : public QDialog
{
    Q_OBJECT
public:
    explicit frmSiglaProgramma(const QStringList &programmi, QWidget *proprietario = nullptr);
    ~frmSiglaProgramma() override;

    QString cSiglaProgramma;

    // Declined: cSiglaProgramma empty.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void rispondi(bool si);

    QLabel *m_etcDomanda = nullptr;
    QComboBox *m_cmbSiglaProgramma = nullptr;
    QPushButton *m_cmdSi = nullptr;
    QPushButton *m_cmdNo = nullptr;
};
