#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace tqGestioneTabelle {
class Connessione;
class Recordset;
} // namespace tqGestioneTabelle

// The catalogue of attached documents (CatalogoAllegati) and their files in
// the customer's attachments folder. A change runs in one transaction on the
// company connection, and the files follow the rows: a row that cannot be
// written leaves no copy, a copy that cannot be made leaves no row. Nothing
// here shows a message or waits for the user. Errors throw Errore.
class ArchivioAllegati
{
public:
    struct Allegato
    {
        qint32 id = 0; // CatalogoAllegati.ID; 0 for a new one
        qint64 codRubrica = 0;
        qint32 idFatturaElettronica = 0; // 0: the customer's own document
        QString nomeFile;                // without extension
        QString estensione;              // from the last "." on, the dot included
        QString note;
        QString origine; // the chosen file (new attachments only)
    };
    // Further fields of the row, written on a new and on a changed one.
    using AltriCampi = std::function<void(tqGestioneTabelle::Recordset &riga)>;

    explicit ArchivioAllegati(std::shared_ptr<tqGestioneTabelle::Connessione> azienda);

    // Stores an attachment. A new one (id 0) gets its row (DataSistema =
    // adesso) and its source file copied into cartella (created when missing)
    // as nomeFile + estensione, at most limite bytes; a file of that name in
    // any letter case is never replaced (Errore 58), an extension over six
    // characters is refused. A stored one has its notes (and altri) rewritten:
    // its file keeps its name. On failure the row is rolled back and the copy
    // removed. A cartella that is a symbolic link is refused (Errore 75,
    // FileAllegati::VerificaCartella) before anything is written. Returns
    // the row's ID.
    qint32 Salva(const Allegato &a, const QString &cartella, const QDateTime &adesso, qint64 limite,
                 const AltriCampi &altri = {});
    // Deletes row id in one transaction, then (failures ignored) the file the
    // row names in cartella and the folder when it is then empty. A cartella
    // that is a symbolic link is refused (Errore 75) and nothing is deleted.
    void Elimina(qint32 id, const QString &cartella);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
};
