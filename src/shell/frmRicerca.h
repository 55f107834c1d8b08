#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// "Trova Menù": the commands of the menu that match the words of the main
// window's search box, as a page of links (webRicerca). Clicking a link sets
// cMenu to its command key and hides the window; Esc and the close box hide
// it with cMenu empty. The search runs when the window is first shown: the
// text is cut to 50 characters (and written back into the search box), the
// page is written to "Velmorasti.htm" in the temporary folder and shown.
class frmRicerca : public QDialog
{
    Q_OBJECT

public:
    explicit frmRicerca(QWidget *parent = nullptr);

    // The command key chosen; empty when the window closed without a choice.
    QString cMenu;

    // The text searched (by default the main window's search box).
    void ImpostaTestoRicerca(const QString &testo) { m_testo = testo; }
    QString TestoRicerca() const { return m_testo; }

    // Runs the search and shows its page (done once at the first showing).
    void EseguiRicerca();
    // The page file.
    static QString FilePagina();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void collegamento(const QUrl &indirizzo);

    QString m_testo;
    bool m_eseguita = false;
    QTextBrowser *m_webRicerca = nullptr;
};
