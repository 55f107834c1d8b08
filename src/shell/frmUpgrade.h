#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QTextBrowser;

// "Novità Aggiornamento": the release notes of the installed update
// (<program>LASTUPGRADE.HTM of the program folder) or, with cNomeFile set to
// it, the service-data page that the reception of the intermediary's packages
// brought (DatiServizio<program>.HTM of the shared e-invoice folder, caption
// "Aggiornamento Deleghe"). Any other cNomeFile shows nothing. The page can be
// printed; with "Non mostrare al prossimo avvio" ticked, closing the window
// deletes the page (the release notes together with <program>UPGRADE.HTM), so
// that it is not shown again.
//
// Set cNomeFile (also as the property "cNomeFile") before the window is
// first shown; the page is loaded then.
class frmUpgrade : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString cNomeFile READ NomeFile WRITE ImpostaNomeFile)

public:
    explicit frmUpgrade(QWidget *parent = nullptr);

    QString NomeFile() const { return m_cNomeFile; }
    void ImpostaNomeFile(const QString &cNomeFile) { m_cNomeFile = cNomeFile; }

    // The pages, from the path slots of now.
    static QString PaginaNoteRilascio();
    static QString PaginaCompagna();
    static QString PaginaDatiServizio();

    // The page shown ("" when none).
    QString PaginaMostrata() const { return m_pagina; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void caricaPagina();
    void stampa();

    QString m_cNomeFile;
    QString m_pagina;
    bool m_caricata = false;
    QTextBrowser *m_html = nullptr;
    QCheckBox *m_chkVisualizza = nullptr;
};
