/*
 * Stores and deletes attachments so that the CatalogoAllegati row and the file in the folder stay
 * paired. Saving writes the row first, then copies the file, and commits last; a failure on the
 * way undoes both. Deleting goes the other way: the row is committed as gone before the file is
 * touched. The connection is shared with the caller and each operation opens its own transaction
 * on it.
 */
#include "customers/ArchivioAllegati.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/FileCondivisi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

#include <QFile>

namespace tg = tqGestioneTabelle;

ArchivioAllegati::ArchivioAllegati(std::shared_ptr<tg::Connessione> azienda) : m_azienda(std::move(azienda)) {}

qint32 ArchivioAllegati::Salva(const Allegato &a, const QString &cartella, const QDateTime &adesso, qint64 limite,
                               const AltriCampi &altri)
{
    // Filled only after the copy has succeeded. If the copy is refused because a file of that name
    // is there, this stays empty and the handler below does not remove somebody else's file.
    QString posto;
    try {
        // Declared inside the try, so on an exception it is destroyed, uncommitted, before the
        // handler deletes the copy.
        tg::Transazione t(m_azienda);
        // For a new attachment the id is 0 and the recordset serves to add the row; for a stored
        // one it holds the row to change.
        tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM CatalogoAllegati WHERE ID = ?"), {a.id},
                         tg::adOpenDynamic, tg::adLockOptimistic);
        qint32 id = a.id;
        QString destinazione;
        if (a.id == 0) {
            // The dot counts: with a limit of six, ".docx" (5) passes and ".config" (7) is
            // refused.
            if (a.estensione.size() > FileAllegati::LunghezzaEstensione)
                throw Errore(52, QStringLiteral("L'estensione del file \"%1\" supera i %2 caratteri.")
                                     .arg(a.estensione)
                                     .arg(FileAllegati::LunghezzaEstensione));
            // The cards' own rule for the name (FileAllegati::VerificaNomeAllegato).
            if (const QString motivo = FileAllegati::VerificaNomeAllegato(a.nomeFile, a.estensione); !motivo.isEmpty())
                throw Errore(52, motivo);
            destinazione = FileAllegati::PercorsoAllegato(cartella, a.nomeFile, a.estensione);
            // The link test comes before the folder is created or searched, since both would act
            // on the link's target.
            if (const QString rifiuto = FileAllegati::VerificaCartella(cartella); !rifiuto.isEmpty())
                throw Errore(75, QStringLiteral("Impossibile copiare il file %1 (%2)").arg(a.origine, rifiuto));
            if (!FileCondivisi::CreaCartellaCondivisa(cartella))
                throw Errore(76, QStringLiteral("Impossibile creare la cartella %1").arg(cartella));
            // Checked before the row is added, to give the user a clear message; the copy further
            // down refuses to replace a file on its own account.
            if (FileAllegati::EsisteNomeInCartella(cartella, a.nomeFile + a.estensione))
                throw Errore(58, QStringLiteral("File già esistente. Specificare un altro nome file."));
            rs.AddNew();
            rs[QStringLiteral("codRubrica")] = a.codRubrica;
            rs[QStringLiteral("NomeFile")] = a.nomeFile;
            rs[QStringLiteral("EstensioneFile")] = a.estensione;
            rs[QStringLiteral("DataSistema")] = adesso;
            rs[QStringLiteral("IDFatturaElettronica")] = a.idFatturaElettronica;
            id = qint32(rs[QStringLiteral("ID")].Intero());
        } else if (rs.RecordCount() == 0) {
            throw Errore(tg::ErroriDati::RigaNonTrovata, QStringLiteral("L'allegato non è più presente in archivio."));
        }
        rs[QStringLiteral("Note")] = a.note;
        // Calling an empty std::function would throw, and altri is empty by default.
        if (altri)
            altri(rs);
        // The row is written before the copy, so a row the database rejects fails while there is
        // still no file to clean up.
        rs.Update();

        if (a.id == 0) {
            FileAllegati::CopiaSenzaSostituire(a.origine, destinazione, limite);
            posto = destinazione;
        }
        // Last step that can fail: if the commit throws, posto is set and the copy is removed.
        t.commit();
        return id;
    } catch (...) {
        if (!posto.isEmpty())
            QFile::remove(posto);
        throw;
    }
}

void ArchivioAllegati::Elimina(qint32 id, const QString &cartella)
{
    // Refused whole: the row stays with the file it names.
    if (const QString rifiuto = FileAllegati::VerificaCartella(cartella); !rifiuto.isEmpty())
        throw Errore(75, QStringLiteral("Impossibile eliminare l'allegato (%1)").arg(rifiuto));
    // Kept outside the block because the file is deleted after the transaction has ended, when the
    // row can no longer be read.
    QString nome;
    QString estensione;
    {
        tg::Transazione t(m_azienda);
        tg::Recordset rs(m_azienda,
                         QStringLiteral("SELECT NomeFile, EstensioneFile FROM CatalogoAllegati WHERE ID = ?"), {id},
                         tg::adOpenStatic, tg::adLockReadOnly);
        if (rs.RecordCount() > 0) {
            nome = rs[QStringLiteral("NomeFile")].Testo();
            estensione = rs[QStringLiteral("EstensioneFile")].Testo();
        }
        // An id without a row deletes nothing and is no error; both names then stay empty.
        m_azienda->Esegui(QStringLiteral("DELETE FROM CatalogoAllegati WHERE ID = ?"), {id});
        t.commit();
    }
    // After the commit on purpose: a file removed earlier would be lost if the deletion of its row
    // were rolled back.
    FileAllegati::EliminaFileAllegato(cartella, nome, estensione);
}
