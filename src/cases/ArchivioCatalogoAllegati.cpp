/*
 * Reads, saves and deletes catalogue documents over one shared connection. Reading is a query of
 * its own, while both writes go through ArchivioAllegati, which handles the row and the file
 * together. The case Id travels beside the attachment, in a callback that sets it on the row being
 * written.
 */
#include "cases/ArchivioCatalogoAllegati.h"

#include "common/Connessione.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "customers/ArchivioAllegati.h"
#include "customers/GriglieRubrica.h"

namespace tg = tqGestioneTabelle;

ArchivioCatalogoAllegati::ArchivioCatalogoAllegati(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<DocumentoCatalogo> ArchivioCatalogoAllegati::Leggi(qint32 id)
{
    // A row bound to an e-invoice gives the same empty result as an Id that does not exist.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT ID, codRubrica, IDPratica, NomeFile, EstensioneFile, Note FROM "
                                    "CatalogoAllegati WHERE IDFatturaElettronica = 0 AND ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    DocumentoCatalogo d;
    d.id = qint32(rs[QStringLiteral("ID")].Intero());
    d.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
    d.idPratica = qint32(rs[QStringLiteral("IDPratica")].Intero());
    d.nomeFile = rs[QStringLiteral("NomeFile")].Testo();
    d.estensione = rs[QStringLiteral("EstensioneFile")].Testo();
    d.note = rs[QStringLiteral("Note")].Testo();
    return d;
}

qint32 ArchivioCatalogoAllegati::Salva(const DocumentoCatalogo &d, const QString &cartella)
{
    ArchivioAllegati::Allegato a;
    a.id = d.id;
    a.codRubrica = d.codRubrica;
    a.nomeFile = d.nomeFile;
    a.estensione = d.estensione;
    a.note = d.note;
    a.origine = d.origine;
    const qint32 idPratica = d.idPratica;
    // The callback holds its own copy of the case Id, and 0 is written too, which detaches the
    // document from its case.
    return ArchivioAllegati(m_connessione)
        .Salva(a, cartella, Orologio::Adesso(), FileAllegati::LimiteDocumento,
               [idPratica](tg::Recordset &riga) { riga[QStringLiteral("IDPratica")] = idPratica; });
}

void ArchivioCatalogoAllegati::Elimina(qint32 id, const QString &cartellaAllegati)
{
    // The customer code has to be read before the delete: it names the folder of the file, and the
    // row that holds it is about to go.
    const qint64 codice =
        m_connessione->Valore(QStringLiteral("SELECT codRubrica FROM CatalogoAllegati WHERE ID = ?"), {id})
            .toLongLong();
    ArchivioAllegati(m_connessione).Elimina(id, GriglieRubrica::CartellaAllegatiCliente(cartellaAllegati, codice));
}
