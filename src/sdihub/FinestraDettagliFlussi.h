#pragma once

#include "framework/FinestraRecord.h"
#include "sdihub/DettagliFlussiHub.h"

class BrowserPagine;

// What the two detail windows of the hub's flows share: the source read at
// load (the working journals, or the archived month of
// ArchivioSdISelezionato on a connection of the window's own, closed with
// it), the month's name before the caption, the card's and the list's
// title, and the page of the selected row shown in www.
class FinestraDettagliFlussi : public FinestraRecord
{
    Q_OBJECT

public:
    ~FinestraDettagliFlussi() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;

    const DettagliFlussiHub::Fonte &Fonte() const { return m_fonte; }

protected:
    FinestraDettagliFlussi(const QString &nome, const QString &didascalia, const QString &titoloElenco,
                           QWidget *parent);
    // The page of the row and the name of its file in the temporary folder.
    virtual QString Pagina(qint64 id) = 0;
    virtual QString NomePagina() const = 0;
    // Opens a file with the program the desktop associates with it; false
    // (after "File non trovato!") when it is not there.
    bool ApriFile(const QString &percorso, bool &AnnullaComando);

private:
    BrowserPagine *www = nullptr;
    DettagliFlussiHub::Fonte m_fonte;
    QString m_prefissoElenco;
    QString m_titoloElenco;
    bool m_titoloDato = false;
};
