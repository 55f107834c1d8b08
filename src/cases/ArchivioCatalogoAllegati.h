#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A document of the attachments catalogue: a CatalogoAllegati row of a
// customer (and maybe of one of its cases), not bound to an e-invoice, and
// its file in the customer's attachments folder.
struct DocumentoCatalogo
{
    qint32 id = 0; // 0: new
    qint64 codRubrica = 0;
    qint32 idPratica = 0; // 0: no case
    QString nomeFile;     // without extension
    QString estensione;   // with its dot
    QString note;
    QString origine; // the file chosen for a new document
};

// The catalogue's store. The rows and their files are written by the
// customers' attachments store (the same rules for every attached file);
// this adds the case and reads what the catalogue's card shows. Errors
// throw Errore.
class ArchivioCatalogoAllegati
{
public:
    explicit ArchivioCatalogoAllegati(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The document of that Id (only rows not bound to an e-invoice).
    std::optional<DocumentoCatalogo> Leggi(qint32 id);
    // Stores the document: a new one with its copy in cartella (never over a
    // file of the same name), a loaded one by its note and case only (its
    // file keeps its name, so a missing file blocks nothing). Returns the Id.
    qint32 Salva(const DocumentoCatalogo &d, const QString &cartella);
    // Deletes the row, then its file in the folder of the row's customer
    // (cartellaAllegati + the padded code) and the folder when emptied.
    void Elimina(qint32 id, const QString &cartellaAllegati);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
