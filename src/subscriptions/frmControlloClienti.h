#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class cDato;

// "Avvertenza": the warning that some customers have charges of the month
// with a zero amount (quantities of a service priced 0), with their list,
// asking whether to go on. The focus starts on "&No", so that Enter answers
// No; Esc anywhere in the window, "&No" and the close box answer No, "&Sì"
// answers Yes. The answer is lClienteSiNo once the window has closed.
class frmControlloClienti : public QDialog
{
    Q_OBJECT
public:
    // cCliente: the list to show, one "code - name" CR LF line per customer.
    explicit frmControlloClienti(const QString &cCliente, QWidget *proprietario = nullptr);
    ~frmControlloClienti() override;

    // The user's answer: true for Yes. False until "&Sì" is chosen.
    bool lClienteSiNo = false;

    // Shows the warning modally over proprietario and returns the answer.
    static bool Chiedi(QWidget *proprietario, const QString &cCliente);

    // Test seam: when set, Chiedi hands the list to it instead of showing the
    // window, and returns its answer. Returns the previous one.
    using Risponditore = std::function<bool(const QString &cCliente)>;
    static Risponditore ImpostaRisponditore(Risponditore risponditore);

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void rispondi(bool si);

    QLabel *m_etcLabel = nullptr;
    QPlainTextEdit *m_txtClienti = nullptr;
    QLabel *m_etcContinua = nullptr;
    QPushButton *m_cmdSi = nullptr;
    QPushButton *m_cmdNo = nullptr;
    std::unique_ptr<cDato> m_cDato;
};
