#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class cDato;

// "Errore": the generation of a postal mailing file stopped because some
// customers have no usable postal address, and their list, one "code - name"
// line each, read only and scrolling. OK, Enter, Esc and the close box close
// it; the opener then ends its run without a file. Every Postel window opens
// it through Mostra with the list it has just built.
class frmControlloSedi : public QDialog
{
    Q_OBJECT
public:
    static const QString Testo;

    // cClienti: the list, one "code - name" CR LF line per customer.
    explicit frmControlloSedi(const QString &cClienti, QWidget *proprietario = nullptr);
    ~frmControlloSedi() override;

    // Shows the dialog modally over proprietario and returns when it is closed.
    static void Mostra(QWidget *proprietario, const QString &cClienti);

    // Test seam: when set, Mostra hands the list to it instead of showing the
    // dialog. Returns the previous one.
    using Osservatore = std::function<void(const QString &cClienti)>;
    static Osservatore ImpostaOsservatore(Osservatore osservatore);

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QLabel *m_etcLabel = nullptr;
    QPlainTextEdit *m_txtClienti = nullptr;
    QPushButton *m_cmdOk = nullptr;
    std::unique_ptr<cDato> m_cDato;
};
