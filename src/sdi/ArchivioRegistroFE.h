#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the register of issued e-invoices writes: the send progressive
// reserved in the catalogue, and the save of a new e-invoice with its
// attachments, in one transaction. The register window collects the values
// and calls here; nothing here shows a message. Errors throw Errore.
class ArchivioRegistroFE
{
public:
    // An attachment chosen on the card of a new e-invoice.
    struct Allegato
    {
        QString cNomeFile; // without extension
        QString cDescrizione;
        QString cNote;
        QString cEstensione; // with its dot (".pdf")
        QString cOrigine;    // the path of the chosen file
    };

    // The card of a new e-invoice, as shown.
    struct NuovaFattura
    {
        qint32 nIDFatturaEmessa = 0;
        int nTipoDocumento = 0;
        QString cProgressivoInvio;
        QString cIdPaeseAzienda;
        QString cCodiceFiscaleAzienda;
        QString cTxIdPaese;
        QString cTxCodice; // "" when the company has no transmitter of its own
        QString cIpaDestinatario;
        QString cPec;
        qint64 nCodRubrica = 0;
        qint64 nNumeroDocumento = 0;
        QString cCodaDocumento;
        QDate dDataDocumento; // invalid: stored null
        Currency nImporto;
        bool lDaInviare = true;
        bool lDatiAziendaPresenti = false;
        std::vector<Allegato> allegati;
    };

    ArchivioRegistroFE(std::shared_ptr<tqGestioneTabelle::Connessione> azienda,
                       std::shared_ptr<tqGestioneTabelle::Connessione> catalogo);

    // The e-invoice file name of a progressive: "IT" + the company's tax code + "_" + progressive + ".xml".
    static QString NomeFile(const QString &cCodiceFiscaleAzienda, const QString &cProgressivo);

    // Reserves cProgressivo in the catalogue's DatiGenerali under the
    // catalogue's write lock; when another PC or company has taken it (or a
    // row of this company's register carries it), the next free value is
    // reserved instead. Returns the value reserved.
    QString RiservaProgressivo(const QString &cProgressivo);

    // Saves a new e-invoice in one transaction: the invoice's row whose file
    // name is empty is taken up (its ID and the data it holds kept), else a
    // row is added; then one CatalogoAllegati row per attachment, its file
    // copied into cCartellaAllegati (the customer's folder, created when
    // needed) under name + extension. On failure nothing is stored and the
    // files copied for it are removed. Returns the e-invoice's ID.
    qint32 SalvaNuova(const NuovaFattura &f, const QString &cCartellaAllegati, const QDateTime &adesso);

    // Compressione and Formato of an attachment's extension: the normalised
    // extension goes into Compressione when the compression list holds it,
    // else into Formato.
    static std::pair<QString, QString> CompressioneFormato(const QString &cEstensione);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_catalogo;
};
