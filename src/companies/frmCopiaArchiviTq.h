#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QTextBrowser;

// "Copia Completa Archivi.tq": copies the whole ARCHIVI.TQ folder into a
// folder named with the date and time of the copy inside a destination the
// user picks (remembered in the setting CopiaArchiviTQ of the maker's key).
// The copy runs inside the program and its end is told, success or failure.
class frmCopiaArchiviTq : public QDialog
{
    Q_OBJECT

public:
    explicit frmCopiaArchiviTq(QWidget *proprietario = nullptr);

    QString Origine() const { return m_origine; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void cmdSfoglia_Click();
    void TQButton1_Click(int indice);
    void ImpostaDestinazione(const QString &destinazione);

    QString m_origine;
    QLabel *m_etcLabel0 = nullptr;
    QLineEdit *m_txtTarget = nullptr;
    QTextBrowser *m_html = nullptr;
};
