/*
 * Keeps the rows and files of e-invoice attachments and notifications in step, together with the
 * sign that marks a rejected send. Attachments are passed on to ArchivioAllegati, with the
 * register's own columns filled in by a callback. Notifications are handled here: the name of the
 * file decides the type, the type decides the mark, and row, mark and file belong to one
 * operation. When a notification is taken in, the file is put in place before the commit; when one
 * is deleted, the file goes after it.
 */
#include "sdi/AllegatiNotificheFE.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/FileCondivisi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "customers/ArchivioAllegati.h"
#include "einvoice/NomiFileSdi.h"
#include "sdi/ArchivioRegistroFE.h"
#include "sdi/NotificheSdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace tg = tqGestioneTabelle;

namespace {

// An attachment is at most what the exchange system takes in one file (as the first save).
constexpr qint64 LimiteAllegato = 5 * 1024 * 1024;
// A notification is a small XML document.
constexpr qint64 LimiteNotifica = 4 * 1024 * 1024;

} // namespace

AllegatiNotificheFE::AllegatiNotificheFE(std::shared_ptr<tg::Connessione> azienda) : m_azienda(std::move(azienda)) {}

// ---- Attachments ---------------------------------------------------------------------

qint32 AllegatiNotificheFE::SalvaAllegato(const Allegato &a, const QString &cCartella, const QDateTime &adesso)
{
    const auto [compressione, formato] = ArchivioRegistroFE::CompressioneFormato(a.cEstensione);
    ArchivioAllegati::Allegato allegato;
    allegato.id = a.nID;
    allegato.codRubrica = a.nCodRubrica;
    allegato.idFatturaElettronica = a.nIDFatturaElettronica;
    allegato.nomeFile = a.cNomeFile;
    allegato.estensione = a.cEstensione;
    allegato.note = a.cNote;
    allegato.origine = a.cOrigine;
    // The callback fills the three columns that the allegato structure is not given above. It
    // captures locals by reference, so it must not be kept beyond this call.
    return ArchivioAllegati(m_azienda).Salva(allegato, cCartella, adesso, LimiteAllegato, [&](tg::Recordset &rs) {
        rs[QStringLiteral("Descrizione")] = a.cDescrizione;
        rs[QStringLiteral("Compressione")] = compressione;
        rs[QStringLiteral("Formato")] = formato;
    });
}

void AllegatiNotificheFE::EliminaAllegato(qint32 nID, const QString &cCartella)
{
    ArchivioAllegati(m_azienda).Elimina(nID, cCartella);
}

// ---- Notifications -------------------------------------------------------------------

AllegatiNotificheFE::EsitoNotifica
AllegatiNotificheFE::SalvaNotifica(qint32 nIDFatturaElettronica, const QString &cOrigine, const QString &cCartellaFE)
{
    // The folders of the source path are dropped, and the bare name is checked twice before the
    // transaction opens: a refused name leaves neither a row nor a file to undo.
    const QString nome = QFileInfo(cOrigine).fileName();
    if (const QString motivo = FileAllegati::VerificaNomeFile(nome); !motivo.isEmpty())
        throw Errore(52, motivo);
    if (const QString motivo = NomiFileSdi::VerificaNomeNotifica(nome); !motivo.isEmpty())
        throw Errore(52, motivo);
    const QString tipo = mFatturaElettronica::TipoNotifica(nome, false);
    const QString destinazione = QDir(cCartellaFE).filePath(nome);
    // Declared outside the try so that the catch can see it. While it is empty there is no
    // temporary file to remove.
    QString temporaneo;
    EsitoNotifica esito;
    try {
        tg::Transazione t(m_azienda);
        // The duplicate test covers one e-invoice and ignores letter case: with "a.xml" stored,
        // "A.XML" is refused for the same ID.
        if (m_azienda
                ->Valore(QStringLiteral("SELECT COUNT(*) FROM Notifiche WHERE IDFatturaElettronica = ? "
                                        "AND lower(NomeFile) = lower(?)"),
                         {nIDFatturaElettronica, nome})
                .toLongLong() > 0)
            throw Errore(58, QStringLiteral("File già esistente. Impossibile continuare."));
        tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM Notifiche WHERE ID = 0"), {}, tg::adOpenDynamic,
                         tg::adLockOptimistic);
        rs.AddNew();
        rs[QStringLiteral("Progressivo")] = mFatturaElettronica::ProgressivoNotifica(nome, false);
        rs[QStringLiteral("Tipo")] = tipo;
        rs[QStringLiteral("NomeFile")] = nome;
        rs[QStringLiteral("IDFatturaElettronica")] = nIDFatturaElettronica;
        esito.nID = qint32(rs[QStringLiteral("ID")].Intero());
        rs.Update();

        // The rejection is the type of the name, whatever the folders of the path hold.
        if (tipo == QLatin1String("NS")) {
            // Runs inside the transaction opened above, so the mark and the notification row are
            // committed or undone together. The result is ignored because a send that is already
            // marked is no error.
            SegnaInvioScartato(nIDFatturaElettronica);
            esito.lScarto = true;
        } else if (tipo == QLatin1String("RC") || tipo == QLatin1String("MC")) {
            RipristinaInvio(nIDFatturaElettronica);
        }

        // The copy is made beside under a temporary name; it replaces a file
        // of the same name (a link there is removed, not followed) at the end.
        temporaneo =
            QDir(cCartellaFE).filePath(QStringLiteral(".copia-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        QString motivo;
        // The temporary file lies in the destination folder, so the final step is a rename within
        // one folder and a partial copy never bears the real name.
        if (!FileCondivisi::Copia(cOrigine, temporaneo, LimiteNotifica, &motivo))
            throw Errore(75, QStringLiteral("Impossibile copiare il file %1 (%2)").arg(cOrigine, motivo));
        // The rename refuses to replace a file, so the old one has to go first. If another file
        // takes the name in between, the rename fails and the row is not committed.
        FileAllegati::RimuoviFile(destinazione);
        if (FileCondivisi::RinominaSenzaSostituire(temporaneo, destinazione) != 0)
            throw Errore(75, QStringLiteral("Impossibile copiare il file %1 in %2").arg(cOrigine, destinazione));
        // The temporary name no longer exists after the rename; clearing it leaves the catch
        // nothing to remove should the commit throw.
        temporaneo.clear();
        t.commit();
    } catch (...) {
        if (!temporaneo.isEmpty())
            QFile::remove(temporaneo);
        throw;
    }
    return esito;
}

void AllegatiNotificheFE::EliminaNotifica(qint32 nID, qint32 nIDFatturaElettronica, const QString &cCartellaFE)
{
    QString nome;
    {
        // The inner block ends the transaction before the file is touched, so a failed delete in
        // the database does not cost the file.
        tg::Transazione t(m_azienda);
        if (nID > 0) {
            nome = m_azienda->Valore(QStringLiteral("SELECT NomeFile FROM Notifiche WHERE ID = ?"), {nID}).toString();
            m_azienda->Esegui(QStringLiteral("DELETE FROM Notifiche WHERE ID = ?"), {nID});
        }
        // Counted after the delete, so the removed notice does not count. Example: with NS and RC
        // stored, deleting NS finds one RC and restores the send; deleting a lone RC finds none
        // and leaves the mark as it is.
        if (m_azienda
                ->Valore(QStringLiteral("SELECT COUNT(*) FROM Notifiche WHERE IDFatturaElettronica = ? "
                                        "AND Tipo IN ('RC', 'MC')"),
                         {nIDFatturaElettronica})
                .toLongLong() > 0)
            RipristinaInvio(nIDFatturaElettronica);
        t.commit();
    }
    // The name comes from the database and is checked again before it becomes part of a path; an
    // empty reason means that it is accepted.
    if (!nome.isEmpty() && FileAllegati::VerificaNomeFile(nome).isEmpty())
        FileAllegati::RimuoviFile(QDir(cCartellaFE).filePath(nome));
}

// ---- The mark of a rejected send -------------------------------------------------------

bool AllegatiNotificheFE::SegnaInvioScartato(qint32 nIDFatturaElettronica)
{
    return cambiaSegno(nIDFatturaElettronica, true);
}

bool AllegatiNotificheFE::RipristinaInvio(qint32 nIDFatturaElettronica)
{
    return cambiaSegno(nIDFatturaElettronica, false);
}

// Flips the sign and keeps the number, so the link to the issued invoice can be recovered.
// Example: 120 becomes -120 when marked; a second marking finds no positive value, changes nothing
// and returns false; restoring gives 120 again. A value of 0 or Null matches neither statement.
bool AllegatiNotificheFE::cambiaSegno(qint32 nIDFatturaElettronica, bool lScarto)
{
    if (nIDFatturaElettronica <= 0)
        return false;
    const QString sql = lScarto ? QStringLiteral("UPDATE FattureElettroniche SET IDFatturaEmessa = -IDFatturaEmessa "
                                                 "WHERE IDFatturaEmessa > 0 AND ID = ?")
                                : QStringLiteral("UPDATE FattureElettroniche SET IDFatturaEmessa = -IDFatturaEmessa "
                                                 "WHERE IDFatturaEmessa < 0 AND ID = ?");
    return m_azienda->Esegui(sql, {nIDFatturaElettronica}) > 0;
}
