#pragma once

#include "framework/FinestraRecord.h"

class BrowserPagine;
class QUrl;

// What the two flow monitors share: the list over a journal of the current
// hub database, one card whose web browser www shows the report of the row
// loaded (a page written into the temporary folder). A link of the report
// (the outcome file) opens through the shell's open service, only for a file
// of EsitiFlussi.
class FinestraMonitoraggio : public FinestraRecord
{
    Q_OBJECT

public:
    ~FinestraMonitoraggio() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;

    // Opens the file a link of the report names.
    void ApriCollegamento(const QUrl &indirizzo);

protected:
    FinestraMonitoraggio(const QString &nome, const QString &didascalia, const QString &titoloScheda, QWidget *parent);
    virtual QString Pagina(qint64 id) = 0;
    virtual QString FilePagina() const = 0;

private:
    BrowserPagine *www = nullptr;
    QString m_titoloScheda;
};
