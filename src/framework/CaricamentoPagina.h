#pragma once

#include "framework/PaginaMenu.h"

#include <QString>

#include <memory>

// Reading a window's side-menu page: from the Menu folder of the program
// folder (path slot 0), else from the program's archive Velmorasti.dll.
namespace CaricamentoPagina {

struct Esito
{
    // The page read; nullptr when there is none or it is not valid.
    std::unique_ptr<PaginaMenu> pagina;
    // The file it was read from (a page taken from the archive was unpacked
    // into the temporary folder there, and is removed once read).
    QString percorso;
    // Why there is no page, as the user is told.
    QString errore;
};

// The page nomePagina ("mnu<Nome>.HTM"): Menu/<nomePagina> in the program
// folder; when that does not exist, the archive's entry of that name
// (without regard to case). No page anywhere: "Pagina del menu laterale non
// trovata: <nome>"; a page that cannot be read or is not well-formed: "La
// pagina del menu laterale <nome> non è valida:" and the reason; an entry
// the archive cannot give: the reason.
Esito Carica(const QString &nomePagina);

// The page unpacked from the program's archive into the temporary folder;
// "" when there is no archive, it cannot be read or it lacks the page.
// Raises Errore when the entry cannot be unpacked.
QString EstraiDaArchivio(const QString &nomePagina);

} // namespace CaricamentoPagina
