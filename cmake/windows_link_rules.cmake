# Links with lld-link itself, so that nothing gets in but what is named.
#
# Without /safeseh:no a DLL is marked as having no exception handlers, and Windows then refuses the
# one in platform/unwind_record.h. /brepro leaves the time of day out of the files.
set(link "lld-link-19 /nologo /nodefaultlib /machine:x86 /dynamicbase /nxcompat /safeseh:no /brepro \
/out:<TARGET> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")

foreach(language C CXX)
  set(CMAKE_${language}_STANDARD_LIBRARIES_INIT "")
  set(CMAKE_${language}_CREATE_CONSOLE_EXE "/subsystem:console")
  set(CMAKE_${language}_CREATE_SHARED_LIBRARY "${link} /dll /entry:DllEntry /implib:<TARGET_IMPLIB>")
  set(CMAKE_${language}_LINK_EXECUTABLE "${link} /entry:ProgramEntry")
endforeach()
